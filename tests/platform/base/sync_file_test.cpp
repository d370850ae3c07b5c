/*
 * Checks that syncing a descriptor succeeds on a freshly written file and reports failure through
 * errno.
 */
#include "platform/base/sync_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace scrivly {
namespace {

TEST(SyncFileToDisk, SucceedsOnAWrittenFile) {
  std::string path = ::testing::TempDir() + "sync_file_XXXXXX";
  const int fd = ::mkstemp(path.data());
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "text", 4), 4);
  EXPECT_TRUE(sync_file_to_disk(fd));
  ::close(fd);
  std::remove(path.c_str());
}

TEST(SyncFileToDisk, FailsWithErrnoOnAClosedDescriptor) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ::close(fds[0]);
  ::close(fds[1]);
  // Cleared first, so that EBADF can only come from the call below. The pipe gave a descriptor
  // number that was valid until it was closed.
  errno = 0;
  EXPECT_FALSE(sync_file_to_disk(fds[0]));
  EXPECT_EQ(errno, EBADF);
}

}  // namespace
}  // namespace scrivly
