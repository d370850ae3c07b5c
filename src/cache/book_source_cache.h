#pragma once
// The imported book sources and "book_sources.json": {"book_sources": [<BookSource>, ...]}.
//
// A BookSourceCache is move-only. The value given by load_book_source_cache writes the file when
// it is dropped or replaced (a failure is ignored); a default-constructed value, a moved-from
// value and a clone_for_display() copy never write. Pages that need the sources copy
// `book_sources` (plain records) rather than the cache.

#include <filesystem>
#include <vector>

#include "cache/save_on_drop.h"
#include "error/app_error.h"
#include "ruvesta/book_source/book_source.h"

namespace scrivly {

inline constexpr const char* kBookSourceCacheFileName = "book_sources.json";

class BookSourceCache {
 public:
  std::vector<ruvesta::BookSource> book_sources;

  // Empty; never writes itself.
  BookSourceCache() = default;
  BookSourceCache(BookSourceCache&&) noexcept = default;
  // The replaced value writes itself first (when it is one that does).
  BookSourceCache& operator=(BookSourceCache&& other);
  ~BookSourceCache();

  // The same sources in a value that never writes itself.
  BookSourceCache clone_for_display() const;
  bool saves_on_drop() const { return static_cast<bool>(save_on_drop_); }
  // For a value that writes itself: writes the file now instead of when dropped (it no longer
  // writes then) and returns the failure. Any other value writes nothing.
  AppResult<Unit> save_now();

  // Compares the sources only.
  friend bool operator==(const BookSourceCache& a, const BookSourceCache& b) {
    return a.book_sources == b.book_sources;
  }

 private:
  friend AppResult<BookSourceCache> load_book_source_cache();

  SaveOnDrop save_on_drop_;
};

// The data directory joined with "book_sources.json"; data_dir's error as General.
AppResult<std::filesystem::path> book_source_cache_path();

// The saved sources (an empty list when the file cannot be opened), as a value that writes itself
// when dropped or replaced. A file that is not the record gives Json with the reader's message
// and position, e.g. a source without `bookSourceName`.
AppResult<BookSourceCache> load_book_source_cache();

// Writes the list: General (no data directory), Io or Json (writing failed).
AppResult<Unit> write_book_source_cache(const std::vector<ruvesta::BookSource>& book_sources);

// write_book_source_cache, ignoring its failure.
void save_book_source_cache(const std::vector<ruvesta::BookSource>& book_sources);

}  // namespace scrivly
