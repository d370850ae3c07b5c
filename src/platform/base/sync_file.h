#pragma once
// Pushes a file's written data through to the storage device.

namespace scrivly {

// True when the data reached the disk; false with errno set otherwise. On macOS fsync() stops
// at the drive's cache, so F_FULLFSYNC is asked for first.
bool sync_file_to_disk(int fd);

}  // namespace scrivly
