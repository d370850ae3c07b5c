#pragma once
// Writing to the terminal. Every write to standard output goes through one process-wide lock so
// frames, restores and reports never interleave.

#include <mutex>
#include <string_view>

#include "platform/base/io_error.h"
#include "platform/base/result.h"

namespace scrivly::term {

// The process-wide lock around standard-output writes.
std::mutex& stdout_lock();

// Writes all of `bytes` to `fd`: retries on EINTR, and when the descriptor is non-blocking and
// full, waits with poll until it can take more.
Status<IoError> write_all(int fd, std::string_view bytes);

// Writes `bytes` to standard output under the lock, after anything stdio still buffers there.
Status<IoError> write_stdout(std::string_view bytes);

}  // namespace scrivly::term
