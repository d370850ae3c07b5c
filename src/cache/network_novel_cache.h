#pragma once
// The saved reading state of one network novel: "network/<md5 of the book URL>.json" in the
// data directory. A plain value: it is written only by save_network_novel_cache.
//
// JSON: one flat object, the book's keys first ("book_url" and the eight of its information),
// then the six of the reading state. Every key is required; there is no array form.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "error/app_error.h"
#include "ruvesta/book/book_list_item.h"

namespace scrivly {

struct NetworkNovelCache {
  ruvesta::BookListItem book;
  std::string book_source_url;   // bookSourceUrl of the source the novel is read through
  std::string book_source_name;  // bookSourceName of that source
  std::uint64_t current_chapter = 0;
  std::string current_chapter_name;
  double line_percent = 0;
  double chapter_percent = 0;  // chapter index ÷ chapter count × 100

  friend bool operator==(const NetworkNovelCache&, const NetworkNovelCache&) = default;
};

// The cache file of a book URL, digested exactly as given. General when there is no data
// directory, Io when the folder "network" cannot be created.
AppResult<std::filesystem::path> network_novel_cache_path(std::string_view book_url);

// Io when the cache file cannot be opened (a novel never saved), Json when it is not the record.
AppResult<NetworkNovelCache> load_network_novel_cache(std::string_view book_url);

// Writes the cache to the file named from its own book URL. A `line_percent` or
// `chapter_percent` that is not a finite number is written as 0.
AppResult<Unit> save_network_novel_cache(const NetworkNovelCache& cache);

}  // namespace scrivly
