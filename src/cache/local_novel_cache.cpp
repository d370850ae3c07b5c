/*
 * Maps a novel to its cache file and reads or writes the state there. Loading and saving share
 * local_novel_cache_path, so both reach the same file from any form of the path, and both fail
 * when the novel file itself no longer exists.
 */
#include "cache/local_novel_cache.h"

#include <cmath>
#include <system_error>

#include "cache/local_novel_cache_json.h"
#include "cache/novel_cache_file.h"
#include "cache/state_record.h"
#include "platform/text/utf8.h"

namespace scrivly {

AppResult<std::filesystem::path> local_novel_cache_path(const std::filesystem::path& novel_path) {
  SCRIVLY_TRY_ASSIGN(std::filesystem::path folder, novel_cache_folder("local"));
  std::error_code error;
  std::filesystem::path canonical = std::filesystem::canonical(novel_path, error);
  if (error) return err(AppError::general(IoError::from_errno(error.value()).display()));
  // Lossy decoding gives a path that is not valid UTF-8 a cache file name too, instead of an
  // error.
  return novel_cache_file(folder, text::decode_utf8_lossy(canonical.native()));
}

AppResult<LocalNovelCache> load_local_novel_cache(const std::filesystem::path& novel_path) {
  SCRIVLY_TRY_ASSIGN(std::filesystem::path file, local_novel_cache_path(novel_path));
  SCRIVLY_TRY_ASSIGN(std::string text, read_novel_cache_text(file));
  return parse_state_record<LocalNovelCache>(text);
}

AppResult<Unit> save_local_novel_cache(const LocalNovelCache& cache) {
  SCRIVLY_TRY_ASSIGN(std::filesystem::path file, local_novel_cache_path(cache.path));
  if (std::isfinite(cache.line_percent)) return write_state_record(file, cache);
  // The argument is const, so the percentage is corrected in a copy, made only in this case.
  LocalNovelCache finite = cache;
  finite.line_percent = 0;
  return write_state_record(file, finite);
}

}  // namespace scrivly
