#pragma once
// The files of the per-novel caches: "<data directory>/<folder>/<md5 of the key>.json".

#include <filesystem>
#include <string>
#include <string_view>

#include "error/app_error.h"

namespace scrivly {

// The folder `name` of the data directory, created (with its parents) when its status cannot be
// read. General when there is no data directory, Io when the folder cannot be created.
AppResult<std::filesystem::path> novel_cache_folder(std::string_view name);

// `folder` joined with the 32 lower-case hexadecimal digits of the MD5 of `key`, then ".json".
std::filesystem::path novel_cache_file(const std::filesystem::path& folder, std::string_view key);

// The file's bytes; Io when it cannot be opened (a novel cache has no default; anything but a
// regular file counts as that), Json carrying the system error when it opens but cannot be read.
AppResult<std::string> read_novel_cache_text(const std::filesystem::path& path);

}  // namespace scrivly
