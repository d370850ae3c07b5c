#pragma once
// The reading history and "history.json": which novels were read, newest first, with the chapter
// and the time of the last reading, and the last folder typed into the file selection page.
//
// A History is move-only. The value given by load_history writes the file when it is dropped or
// replaced (a failure is ignored); a default-constructed value, a moved-from value and a
// clone_for_display() copy never write. Only the value in the application's history state
// should come from load_history: pages that show entries copy `histories` or take a
// clone_for_display(), so no stale copy can overwrite a newer file.
//
// Every error here is General, with the text of the failure underneath.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "cache/local_date_time.h"
#include "cache/save_on_drop.h"
#include "error/app_error.h"

namespace scrivly {

inline constexpr const char* kHistoryFileName = "history.json";
inline constexpr std::size_t kMaxHistoryEntries = 100;

struct LocalHistoryItem {
  std::string current_chapter;  // empty when the novel has no chapters
  LocalDateTime last_read_at;
  double percent = 0;  // 100 × chapter index ÷ chapter count
  std::string title;

  friend bool operator==(const LocalHistoryItem&, const LocalHistoryItem&) = default;
};

struct NetworkHistoryItem {
  std::string current_chapter;
  LocalDateTime last_read_at;
  double percent = 0;
  std::string title;
  std::string book_source;  // the book source's bookSourceName

  friend bool operator==(const NetworkHistoryItem&, const NetworkHistoryItem&) = default;
};

// Written as one object whose "type" ("Local" or "Network") comes first.
using HistoryItem = std::variant<LocalHistoryItem, NetworkHistoryItem>;

// The key (a local novel's canonical path as text, or a book URL) and its item.
using HistoryEntry = std::pair<std::string, HistoryItem>;

class History {
 public:
  std::optional<std::filesystem::path> local_path;
  std::vector<HistoryEntry> histories;  // newest first, keys distinct

  // Empty; never writes itself.
  History() = default;
  History(History&&) noexcept = default;
  // The replaced value writes itself first (when it is one that does).
  History& operator=(History&& other);
  ~History();

  // The same contents in a value that never writes itself.
  History clone_for_display() const;
  bool saves_on_drop() const { return static_cast<bool>(save_on_drop_); }
  // For a value that writes itself: writes the file now instead of when dropped (it no longer
  // writes then) and returns the failure. Any other value writes nothing.
  AppResult<Unit> save_now();

  // Records `item` under `key` at the front: an entry with the same key (byte for byte) is
  // removed first; otherwise the oldest entry is dropped when a new one makes 101. A percentage
  // that is not a finite number is recorded as 0.
  void add_history(std::string key, HistoryItem item);

  // Compares the contents only.
  friend bool operator==(const History& a, const History& b) {
    return a.local_path == b.local_path && a.histories == b.histories;
  }

 private:
  friend AppResult<History> load_history();
  void save_if_marked() const;

  SaveOnDrop save_on_drop_;
};

// 100 × index ÷ count, and 0 when there are no chapters.
double reading_percent(std::size_t index, std::size_t count);

// The data directory joined with "history.json".
AppResult<std::filesystem::path> history_path();

// The saved history (empty when the file cannot be opened), as a value that writes itself when
// dropped or replaced. Reading never changes the file.
AppResult<History> load_history();

// Writes the whole history. A local_path that is not UTF-8 fails with "path contains invalid
// UTF-8 characters" and leaves the file as it was.
AppResult<Unit> save_history(const History& history);

}  // namespace scrivly
