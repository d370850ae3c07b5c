/*
 * Puts the pipes from both ways of making one through the same checks: the flags on each end, then
 * a read while empty and a byte sent across.
 */
#include "platform/base/pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>

namespace scrivly {
namespace {

void expect_nonblocking_pipe(Result<Pipe, IoError> made) {
  ASSERT_TRUE(made);
  const Pipe& pipe = *made;
  for (const int fd : {pipe.read_end.get(), pipe.write_end.get()}) {
    EXPECT_TRUE(::fcntl(fd, F_GETFL) & O_NONBLOCK);
    EXPECT_TRUE(::fcntl(fd, F_GETFD) & FD_CLOEXEC);
  }
  char byte = 0;
  errno = 0;
  // The pipe is empty while its write end is open, so a blocking read would hang here instead of
  // failing.
  EXPECT_EQ(::read(pipe.read_end.get(), &byte, 1), -1);
  EXPECT_EQ(errno, EAGAIN);
  ASSERT_EQ(::write(pipe.write_end.get(), "q", 1), 1);
  ASSERT_EQ(::read(pipe.read_end.get(), &byte, 1), 1);
  EXPECT_EQ(byte, 'q');
}

TEST(NonblockingPipe, BothEndsAreNonBlockingAndClosedOnExec) { expect_nonblocking_pipe(make_nonblocking_pipe()); }

TEST(NonblockingPipe, FcntlFormGivesTheSamePipe) {
  expect_nonblocking_pipe(detail::make_nonblocking_pipe_with_fcntl());
}

}  // namespace
}  // namespace scrivly
