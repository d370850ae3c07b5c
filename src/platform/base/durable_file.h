#pragma once
// Making what was written to a file last: flushing it to the storage device, flushing a folder's
// entries after a rename, and reserving a file's storage before it is overwritten.

#include <cstdint>
#include <filesystem>

#include "platform/base/io_error.h"
#include "platform/base/result.h"

namespace scrivly {

// Flushes the open file's data and metadata down to the storage device (past the drive's own
// cache where the system offers that).
Status<IoError> sync_file(int fd);

// Flushes the entries of `folder`, so that a file renamed or created in it stays after a power
// loss. A file system that cannot flush folders counts as success.
Status<IoError> sync_folder(const std::filesystem::path& folder);

// Allocates storage for the first `size` bytes of the open file without changing its length, so
// that writing them cannot run out of space. False when the file system cannot reserve space
// (nothing is changed then); an error such as "No space left on device", or "File too large" past
// the process's file size limit, when the space cannot be had, also with nothing changed.
Result<bool, IoError> reserve_file_space(int fd, std::uint64_t size);

}  // namespace scrivly
