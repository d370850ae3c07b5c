/*
 * Checks that a temporary file is created from a pattern ending in XXXXXX, with the chosen name
 * written back into the caller's string, and that failure gives an empty descriptor and errno.
 */
#include "platform/base/temporary_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

namespace scrivly {
namespace {

TEST(CreateTemporaryFile, CreatesAUniqueFileClosedOnExec) {
  const std::string pattern = ::testing::TempDir() + "temporary_file_test.XXXXXX";
  std::string first = pattern;
  // Both start from the same pattern, so different names must come from the call itself.
  std::string second = pattern;
  UniqueFd a = create_temporary_file(first);
  UniqueFd b = create_temporary_file(second);
  ASSERT_TRUE(a);
  ASSERT_TRUE(b);
  EXPECT_NE(first, pattern);
  EXPECT_NE(first, second);
  EXPECT_TRUE(std::filesystem::is_regular_file(first));
  EXPECT_TRUE(::fcntl(a.get(), F_GETFD) & FD_CLOEXEC);
  EXPECT_EQ(::write(a.get(), "x", 1), 1);
  std::filesystem::remove(first);
  std::filesystem::remove(second);
}

TEST(CreateTemporaryFile, FailsWithErrnoInAMissingFolder) {
  // The folder does not exist and is not created on the way, hence ENOENT.
  std::string path = ::testing::TempDir() + "no-such-folder-for-temporary-files/state.XXXXXX";
  errno = 0;
  EXPECT_FALSE(create_temporary_file(path));
  EXPECT_EQ(errno, ENOENT);
}

}  // namespace
}  // namespace scrivly
