/*
 * Finds, names and reads the files of the per-novel caches. A caller gets the folder first, joins
 * the key's file name to it, then reads the text, with failures turned into AppError.
 */
#include "cache/novel_cache_file.h"

#include <sys/stat.h>

#include <system_error>

#include "cache/data_dir.h"
#include "cache/md5.h"
#include "cache/state_file.h"

namespace scrivly {

AppResult<std::filesystem::path> novel_cache_folder(std::string_view name) {
  SCRIVLY_TRY_ASSIGN(std::filesystem::path dir, data_dir());
  dir /= std::string(name);
  struct stat status{};
  // Any stat failure leads here, not just a missing folder; create_directories then reports the
  // real obstacle through the error code instead of throwing.
  if (::stat(dir.c_str(), &status) != 0) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) return err(AppError(IoError::from_errno(error.value())));
  }
  return dir;
}

std::filesystem::path novel_cache_file(const std::filesystem::path& folder, std::string_view key) {
  // Hashing keeps slashes in a URL out of the path.
  return folder / (md5_hex(key) + ".json");
}

AppResult<std::string> read_novel_cache_text(const std::filesystem::path& path) {
  auto text = read_state_file(path);
  if (text.ok()) return std::move(text).value();
  // Opened but not readable (a folder in the file's place): the reader's failure.
  if (text.error().opened) return err(unreadable_state_file(std::move(text).error().error));
  return err(AppError(std::move(text).error().error));
}

}  // namespace scrivly
