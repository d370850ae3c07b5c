#pragma once
// Reading and writing the state files in the data directory.
// A write serialises the whole text first, writes it to a private temporary file beside the target
// (mode 0600: book sources can carry cookies and tokens) and renames it over the target, so a
// failure never leaves a truncated file.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "error/app_error.h"

namespace scrivly {

// The data directory joined with `name`; data_dir's error as General.
AppResult<std::filesystem::path> state_file_path(std::string_view name);

// The file's bytes; nullopt when it cannot be opened (missing, no permission); the system error
// when it opens but cannot be read (a directory in the file's place).
Result<std::optional<std::string>, IoError> read_state_text(const std::filesystem::path& path);

// The system error of a state file that opened but could not be read, as the reader of a record
// reports it: Json carrying the error.
AppError unreadable_state_file(IoError error);

// Io when the temporary file cannot be created, Json (carrying the system error) when writing,
// flushing or renaming fails.
AppResult<Unit> write_state_text(const std::filesystem::path& path, std::string_view text);

}  // namespace scrivly
