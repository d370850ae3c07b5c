/*
 * Checks that write_all delivers a whole buffer through a full non-blocking pipe, and that it
 * returns the system's error when the reader is gone.
 */
#include "platform/term/output.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace scrivly::term {
namespace {

TEST(WriteAll, WaitsWhenANonBlockingDescriptorIsFull) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ASSERT_EQ(::fcntl(fds[1], F_SETFL, ::fcntl(fds[1], F_GETFL) | O_NONBLOCK), 0);
  const std::string frame(1 << 20, 'x');  // far more than a pipe holds

  std::string received;
  std::thread reader([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the writer meets a full pipe first
    char bytes[65536];
    ssize_t n;
    while ((n = ::read(fds[0], bytes, sizeof bytes)) > 0) received.append(bytes, static_cast<std::size_t>(n));
  });
  auto status = write_all(fds[1], frame);
  ::close(fds[1]);
  // The write end has to be closed before this join, since the reader's loop ends only at end of
  // file.
  reader.join();
  ::close(fds[0]);
  ASSERT_TRUE(status.ok()) << status.error().display();
  EXPECT_EQ(received.size(), frame.size());
}

TEST(WriteAll, ReportsAClosedReader) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ::close(fds[0]);
  // By default SIGPIPE would end the test process before write_all could return EPIPE.
  auto previous = ::signal(SIGPIPE, SIG_IGN);
  auto status = write_all(fds[1], "frame");
  ::signal(SIGPIPE, previous);
  ::close(fds[1]);
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error().os_code(), EPIPE);
}

}  // namespace
}  // namespace scrivly::term
