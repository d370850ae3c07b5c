#pragma once
// Reading and writing the state files in the data directory.
//
// Reading opens a regular file only (or a directory, which then fails to read): a FIFO, a
// device or a socket in a state file's place is a file that cannot be opened, so nothing blocks.
//
// Writing is crash-safe and keeps what the target is. The whole text goes to a temporary file
// beside the file that a symbolic link resolves to (the link stays a link); the temporary file
// takes an existing target's owner, group and mode, is flushed, renamed over it, and the folder is
// flushed. A new file is created 0600 (book sources can carry cookies and tokens). Only where a
// rename cannot keep the target (its owner cannot be given to the temporary file, it has more than
// one hard link, it is not a regular file, or its folder refuses a new file or a rename by its
// permissions or a read-only mount) is the target written in place: its storage is reserved first,
// then it is overwritten from the start, cut to the new length and flushed. A temporary file that
// fails for any other reason (no space, no quota) fails the save, as does a target that exists
// but may not be written; the target is then left as it was.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "error/app_error.h"

namespace scrivly {

// The data directory joined with `name`; data_dir's error as General.
AppResult<std::filesystem::path> state_file_path(std::string_view name);

// Why a state file's bytes could not be had: it could not be opened, or it opened but reading
// failed (a directory in the file's place).
struct StateFileReadError {
  bool opened = false;
  IoError error;
};

// The file's bytes.
Result<std::string, StateFileReadError> read_state_file(const std::filesystem::path& path);

// The file's bytes; nullopt when it cannot be opened (missing, no permission, not a regular
// file); the system error when it opens but cannot be read.
Result<std::optional<std::string>, IoError> read_state_text(const std::filesystem::path& path);

// The system error of a state file that opened but could not be read, as the reader of a record
// reports it: Json carrying the error.
AppError unreadable_state_file(IoError error);

// Io when the target cannot be opened for writing or the temporary file cannot be created, Json
// (carrying the system error) when reserving, writing, flushing or renaming fails.
AppResult<Unit> write_state_text(const std::filesystem::path& path, std::string_view text);

// `path` with symbolic links in its last component followed (relative links from the link's
// folder), up to 40 of them; a path that does not exist is returned as it is.
Result<std::filesystem::path, IoError> resolve_symbolic_links(std::filesystem::path path);

}  // namespace scrivly
