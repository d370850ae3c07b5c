#pragma once
// The data directory: the home directory joined with ".novel", created (mode 0700) when missing.
// It is looked up afresh on every call.

#include <filesystem>

#include "platform/base/general_error.h"
#include "platform/base/io_error.h"
#include "platform/base/result.h"

namespace scrivly {

inline constexpr const char* kNoHomeDirectory = "无法获取用户主目录";

// HOME when set and not empty, else the user database's home directory of the current user.
Result<std::filesystem::path, GeneralError> home_dir();

Result<std::filesystem::path, GeneralError> data_dir();

// Removes a directory with everything below it without following symbolic links: a link in the
// directory's place is removed itself, links inside are removed as entries. Anything else in its
// place fails with "Not a directory".
Result<Unit, IoError> remove_dir_all_no_follow(const std::filesystem::path& path);

}  // namespace scrivly
