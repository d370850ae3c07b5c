#include "platform/term/poll_ready.h"

#include <sys/select.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cerrno>

#include "platform/base/unique_fd.h"

namespace scrivly::term {
namespace {

using PollFunction = int (*)(pollfd*, std::size_t, int);

struct PipeEnds {
  UniqueFd read_end;
  UniqueFd write_end;
};

PipeEnds open_pipe() {
  int fds[2];
  EXPECT_EQ(::pipe(fds), 0);
  return {UniqueFd(fds[0]), UniqueFd(fds[1])};
}

// The same checks for ::poll itself, for poll_ready and for the select() form.
void expect_poll_behaviour(PollFunction poll_function) {
  PipeEnds pipe = open_pipe();
  std::array<pollfd, 3> fds = {{{pipe.read_end.get(), POLLIN, POLLIN}, {-1, POLLIN, POLLIN},
                                {pipe.write_end.get(), POLLOUT, 0}}};
  // Only the write end is ready; a negative descriptor is passed over and its revents cleared.
  EXPECT_EQ(poll_function(fds.data(), fds.size(), 0), 1);
  EXPECT_EQ(fds[0].revents, 0);
  EXPECT_EQ(fds[1].revents, 0);
  EXPECT_EQ(fds[2].revents, POLLOUT);

  pollfd nothing_yet{pipe.read_end.get(), POLLIN, 0};
  EXPECT_EQ(poll_function(&nothing_yet, 1, 20), 0);

  ASSERT_EQ(::write(pipe.write_end.get(), "k", 1), 1);
  pollfd readable{pipe.read_end.get(), POLLIN, 0};
  EXPECT_EQ(poll_function(&readable, 1, -1), 1);
  EXPECT_TRUE(readable.revents & POLLIN);

  // A hang-up wakes the wait too: reading then finds the end of the input.
  char byte = 0;
  ASSERT_EQ(::read(pipe.read_end.get(), &byte, 1), 1);
  pipe.write_end.reset();
  pollfd hung_up{pipe.read_end.get(), POLLIN, 0};
  EXPECT_EQ(poll_function(&hung_up, 1, -1), 1);
  EXPECT_NE(hung_up.revents, 0);
  EXPECT_EQ(::read(pipe.read_end.get(), &byte, 1), 0);
}

int system_poll(pollfd* fds, std::size_t count, int timeout_ms) {
  return ::poll(fds, static_cast<nfds_t>(count), timeout_ms);
}

TEST(PollReady, SystemPollIsTheReference) { expect_poll_behaviour(&system_poll); }

TEST(PollReady, WaitsLikePoll) { expect_poll_behaviour(&poll_ready); }

TEST(PollReady, SelectFormWaitsLikePoll) { expect_poll_behaviour(&detail::poll_with_select); }

TEST(PollReady, SelectFormRefusesDescriptorsBeyondItsSet) {
  pollfd beyond{FD_SETSIZE, POLLIN, 0};
  errno = 0;
  EXPECT_EQ(detail::poll_with_select(&beyond, 1, 0), -1);
  EXPECT_EQ(errno, EINVAL);
}

}  // namespace
}  // namespace scrivly::term
