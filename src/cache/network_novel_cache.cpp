/*
 * Loads and saves the reading state of one network novel, found again by its book URL alone.
 * Loading and saving both get the path from network_novel_cache_path, which creates the folder if
 * needed, so even a load can create it.
 */
#include "cache/network_novel_cache.h"

#include <cmath>

#include "cache/network_novel_cache_json.h"
#include "cache/novel_cache_file.h"
#include "cache/state_record.h"

namespace scrivly {

AppResult<std::filesystem::path> network_novel_cache_path(std::string_view book_url) {
  SCRIVLY_TRY_ASSIGN(std::filesystem::path folder, novel_cache_folder("network"));
  return novel_cache_file(folder, book_url);
}

AppResult<NetworkNovelCache> load_network_novel_cache(std::string_view book_url) {
  SCRIVLY_TRY_ASSIGN(std::filesystem::path file, network_novel_cache_path(book_url));
  SCRIVLY_TRY_ASSIGN(std::string text, read_novel_cache_text(file));
  return parse_state_record<NetworkNovelCache>(text);
}

AppResult<Unit> save_network_novel_cache(const NetworkNovelCache& cache) {
  SCRIVLY_TRY_ASSIGN(std::filesystem::path file, network_novel_cache_path(cache.book.book_url));
  // JSON has no NaN or infinity. A percentage computed as 0.0 / 0 × 100 for a book without
  // chapters is NaN, and is saved as 0.
  if (std::isfinite(cache.line_percent) && std::isfinite(cache.chapter_percent)) {
    return write_state_record(file, cache);
  }
  // The caller's cache is const, so the replacement is made in a copy, which finite values never
  // need.
  NetworkNovelCache finite = cache;
  if (!std::isfinite(finite.line_percent)) finite.line_percent = 0;
  if (!std::isfinite(finite.chapter_percent)) finite.chapter_percent = 0;
  return write_state_record(file, finite);
}

}  // namespace scrivly
