#pragma once
// The reading history and "history.json": which novels were read, newest first, with the chapter
// and the time of the last reading, and the last folder typed into the file selection page.
//
// A History writes the file when it is dropped or replaced (see StateFileValue). Only the value in
// the application's history state should come from load_history: pages that show entries copy
// `histories` or take a clone_for_display(), so no stale copy can overwrite a newer file.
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
#include "cache/state_file_value.h"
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

// What history.json holds.
struct HistoryRecord {
  std::optional<std::filesystem::path> local_path;
  std::vector<HistoryEntry> histories;  // newest first, keys distinct

  // Records `item` under `key` at the front: an entry with the same key (byte for byte) is
  // removed first; otherwise the oldest entry is dropped when a new one makes 101. A percentage
  // that is not a finite number is recorded as 0.
  void add_history(std::string key, HistoryItem item);

  friend bool operator==(const HistoryRecord&, const HistoryRecord&) = default;
};

// Writes the whole history. A local_path that is not UTF-8 fails with "path contains invalid
// UTF-8 characters" and leaves the file as it was.
AppResult<Unit> save_history(const HistoryRecord& history);

class History final : public StateFileValue<History, HistoryRecord, &save_history> {};

// 100 × index ÷ count, and 0 when there are no chapters.
double reading_percent(std::size_t index, std::size_t count);

// The data directory joined with "history.json".
AppResult<std::filesystem::path> history_path();

// The saved history (empty when the file cannot be opened), as a value that writes itself when
// dropped or replaced. Reading never changes the file.
AppResult<History> load_history();


}  // namespace scrivly
