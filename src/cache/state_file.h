#pragma once
// Reading and writing the state files in the data directory.
// A write serialises the whole text first, writes it to a private temporary file beside the target
// (mode 0600: book sources can carry cookies and tokens) and renames it over the target, so a
// failure never leaves a truncated file.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/error/app_error.h"

namespace scrivly {

// The data directory joined with `name`; data_dir's error as General.
AppResult<std::filesystem::path> state_file_path(std::string_view name);

// The file's bytes, or nullopt when it cannot be opened (missing, no permission, not a file).
std::optional<std::string> read_state_text(const std::filesystem::path& path);

// Io when the temporary file cannot be created, Json (carrying the system error) when writing,
// flushing or renaming fails.
AppResult<Unit> write_state_text(const std::filesystem::path& path, std::string_view text);

}  // namespace scrivly
