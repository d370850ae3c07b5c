/*
 * Waits on a set of descriptors through poll(), or on Apple systems through select(), translating
 * the poll entries into fd_sets and the answer back into revents.
 */
#include "platform/term/poll_ready.h"

#include <sys/select.h>

#include <cerrno>

namespace scrivly::term {

namespace detail {

int poll_with_select(pollfd* fds, std::size_t count, int timeout_ms) {
  fd_set readable;
  fd_set writable;
  FD_ZERO(&readable);
  FD_ZERO(&writable);
  // Stays -1 when all descriptors are negative; select() then watches none and only waits out the
  // timeout.
  int highest = -1;
  for (std::size_t i = 0; i < count; ++i) {
    fds[i].revents = 0;
    if (fds[i].fd < 0) continue;
    // FD_SET on such a descriptor would write outside the fixed-size set.
    if (fds[i].fd >= FD_SETSIZE) {
      errno = EINVAL;
      return -1;
    }
    if (fds[i].events & POLLIN) FD_SET(fds[i].fd, &readable);
    if (fds[i].events & POLLOUT) FD_SET(fds[i].fd, &writable);
    if (fds[i].fd > highest) highest = fds[i].fd;
  }
  // 1500 ms becomes 1 s and 500000 µs. A negative timeout is not used: select() gets a null
  // pointer instead.
  timeval timeout{timeout_ms / 1000, static_cast<decltype(timeval::tv_usec)>(timeout_ms % 1000 * 1000)};
  const int ready = ::select(highest + 1, &readable, &writable, nullptr, timeout_ms < 0 ? nullptr : &timeout);
  if (ready <= 0) return ready;
  // Counts descriptors, not events, as poll() does: one that is both readable and writable adds 1.
  int with_events = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (fds[i].fd < 0) continue;
    if ((fds[i].events & POLLIN) && FD_ISSET(fds[i].fd, &readable)) fds[i].revents |= POLLIN;
    if ((fds[i].events & POLLOUT) && FD_ISSET(fds[i].fd, &writable)) fds[i].revents |= POLLOUT;
    if (fds[i].revents != 0) ++with_events;
  }
  return with_events;
}

}  // namespace detail

int poll_ready(pollfd* fds, std::size_t count, int timeout_ms) {
#if defined(__APPLE__)
  return detail::poll_with_select(fds, count, timeout_ms);
#else
  return ::poll(fds, static_cast<nfds_t>(count), timeout_ms);
#endif
}

}  // namespace scrivly::term
