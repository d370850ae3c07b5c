#pragma once
// The imported book sources and "book_sources.json": {"book_sources": [<BookSource>, ...]}.
//
// The value given by load_book_source_cache writes the file when it is dropped or replaced (see
// StateFileValue). Pages that need the sources copy `book_sources` (plain records) rather than
// the cache.

#include <filesystem>
#include <vector>

#include "cache/state_file_value.h"
#include "error/app_error.h"
#include "ruvesta/book_source/book_source.h"

namespace scrivly {

inline constexpr const char* kBookSourceCacheFileName = "book_sources.json";

// What book_sources.json holds.
struct BookSourceList {
  std::vector<ruvesta::BookSource> book_sources;
  friend bool operator==(const BookSourceList&, const BookSourceList&) = default;
};

// Writes the list: General (no data directory), Io or Json (writing failed).
AppResult<Unit> write_book_source_list(const BookSourceList& list);

class BookSourceCache final : public StateFileValue<BookSourceCache, BookSourceList, &write_book_source_list> {};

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
