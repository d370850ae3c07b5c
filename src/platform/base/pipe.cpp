/*
 * Opens a pipe with both ends non-blocking and close-on-exec, in one pipe2 call, or on Apple
 * systems by setting the flags on each end afterwards.
 */
#include "platform/base/pipe.h"

#include <fcntl.h>
#include <unistd.h>

namespace scrivly {

namespace detail {

Result<Pipe, IoError> make_nonblocking_pipe_with_fcntl() {
  int fds[2];
  if (::pipe(fds) != 0) return err(IoError::last_os_error());
  // Owned before the flags are set, so an early return below closes both ends; the error is built
  // from errno before those closes run.
  Pipe pipe{UniqueFd(fds[0]), UniqueFd(fds[1])};
  for (const int fd : fds) {
    const int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status | O_NONBLOCK) != 0 || ::fcntl(fd, F_SETFD, FD_CLOEXEC) != 0) {
      return err(IoError::last_os_error());
    }
  }
  return pipe;
}

}  // namespace detail

Result<Pipe, IoError> make_nonblocking_pipe() {
#if defined(__APPLE__)
  return detail::make_nonblocking_pipe_with_fcntl();
#else
  // One call: no window in which another thread's exec inherits the ends.
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return err(IoError::last_os_error());
  return Pipe{UniqueFd(fds[0]), UniqueFd(fds[1])};
#endif
}

}  // namespace scrivly
