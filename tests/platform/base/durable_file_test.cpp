/*
 * Checks that space for a file can be reserved before it is written, and that files and folders
 * can be synced, with failures given back as errors. The tests work on real files in a temporary
 * folder and look at the result through the system's own calls.
 */
#include "platform/base/durable_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/base/unique_fd.h"
#include "support/temp_home.h"

namespace scrivly {
namespace {

std::string read_all(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A reservation changes neither the file's length nor its bytes: a save killed right after it
// leaves the old file.
TEST(DurableFile, AReservationKeepsTheFileAsItWas) {
  testing::TempDir dir;
  const auto path = dir.path() / "state.json";
  std::ofstream(path, std::ios::binary) << "old";
  UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
  ASSERT_TRUE(fd);
  auto reserved = reserve_file_space(fd.get(), 1 << 20);
  ASSERT_TRUE(reserved.ok()) << reserved.error().display();
  struct stat status{};
  ASSERT_EQ(::fstat(fd.get(), &status), 0);
  // Still the three bytes of "old", although a mebibyte was asked for.
  EXPECT_EQ(status.st_size, 3);
  // A successful call may still give false; the block count is then not checked.
  if (*reserved) {
    // st_blocks counts units of 512 bytes, whatever the file system's block size.
    EXPECT_GE(status.st_blocks * 512, 1 << 20) << "the space is taken";
  }
  EXPECT_EQ(read_all(path), "old");
  EXPECT_TRUE(sync_file(fd.get()).ok());
  EXPECT_TRUE(sync_folder(dir.path()).ok());
}

TEST(DurableFile, MoreThanTheFileSizeLimitCannotBeReserved) {
  testing::TempDir dir;
  const auto path = dir.path() / "state.json";
  UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
  ASSERT_TRUE(fd);
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  rlimit limited = before;
  // Lowering the soft limit alone lets the test raise it again without privileges.
  limited.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  auto reserved = reserve_file_space(fd.get(), 8192);
  // The limit holds for the whole process, so it is put back before any check on the result can
  // end the test.
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &before), 0);
  ASSERT_FALSE(reserved.ok());
  EXPECT_EQ(reserved.error().display(), "File too large (os error 27)");
}

TEST(DurableFile, SyncFailuresAreErrors) {
  testing::TempDir dir;
  auto missing = sync_folder(dir.path() / "missing");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().kind(), "NotFound");
  EXPECT_FALSE(sync_file(-1).ok());
}

}  // namespace
}  // namespace scrivly
