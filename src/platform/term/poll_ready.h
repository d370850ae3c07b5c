#pragma once
// poll() for the terminal's descriptors. macOS's poll() answers POLLNVAL for /dev/tty, so there
// the same wait is made with select().

#include <poll.h>

#include <cstddef>

namespace scrivly::term {

// As ::poll: the number of descriptors with events in revents, 0 on timeout (timeout_ms < 0
// waits for ever), -1 with errno set.
int poll_ready(pollfd* fds, std::size_t count, int timeout_ms);

namespace detail {
// The select() form, for POLLIN and POLLOUT: a descriptor select() names gets the events it
// asked for (a hang-up or an error shows as readable, and reading then tells which).
int poll_with_select(pollfd* fds, std::size_t count, int timeout_ms);
}  // namespace detail

}  // namespace scrivly::term
