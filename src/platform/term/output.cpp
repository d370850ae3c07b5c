/*
 * Pushes bytes out with write() until none are left, sleeping in poll_ready while a non-blocking
 * descriptor is full; write_stdout does this while holding the process-wide lock.
 */
#include "platform/term/output.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/term/poll_ready.h"

namespace scrivly::term {

std::mutex& stdout_lock() {
  static std::mutex* lock = new std::mutex;  // never destroyed: writers may run at exit
  return *lock;
}

Status<IoError> write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written >= 0) {
      // A write may take only part: if 3 of 10 bytes go, the loop tries again with the other 7.
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return err(IoError::last_os_error());
    pollfd ready{fd, POLLOUT, 0};
    // The wait has no time limit, and a signal that interrupts it just leads to another write.
    if (poll_ready(&ready, 1, -1) < 0 && errno != EINTR) return err(IoError::last_os_error());
  }
  return Unit{};
}

Status<IoError> write_stdout(std::string_view bytes) {
  std::lock_guard lock(stdout_lock());
  std::fflush(stdout);
  return write_all(STDOUT_FILENO, bytes);
}

}  // namespace scrivly::term
