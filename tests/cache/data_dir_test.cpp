/*
 * Checks how the data folder under HOME is found and created, and how a whole tree is removed
 * without following symbolic links. The tests that touch files first build a TempHome, because
 * data_dir() depends on HOME at the time of the call. Failures come back in the result with the
 * system's own error text, and what is left on disk is checked as well.
 */
#include "cache/data_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "support/temp_home.h"

namespace scrivly {
namespace {

namespace fs = std::filesystem;
using testing::ScopedEnv;
using testing::TempHome;

TEST(DataDir, CreatedPrivateUnderHome) {
  TempHome home;
  auto dir = data_dir();
  ASSERT_TRUE(dir.ok());
  EXPECT_EQ(*dir, home.data());
  struct stat status{};
  ASSERT_EQ(stat(dir->c_str(), &status), 0);
  EXPECT_TRUE(S_ISDIR(status.st_mode));
  EXPECT_EQ(status.st_mode & 0777, 0700u);
}

TEST(DataDir, EmptyHomeFallsBackToUserDatabase) {
  ScopedEnv empty("HOME", "");
  auto home = home_dir();
  ASSERT_TRUE(home.ok()) << home.error().message;
  EXPECT_FALSE(home->empty());
  EXPECT_NE(*home, fs::path(""));
}

// HOME names a folder that does not exist. Missing parents are not created, so the call gives
// error 2 (ENOENT) and leaves the disk as it was.
TEST(DataDir, MissingHomeFailsWithTheSystemErrorAndCreatesNothing) {
  TempHome home;
  ScopedEnv missing("HOME", (home.path() / "gone").string());
  auto dir = data_dir();
  ASSERT_FALSE(dir.ok());
  EXPECT_EQ(dir.error().message, "No such file or directory (os error 2)");
  EXPECT_FALSE(fs::exists(home.path() / "gone"));
}

// An entry that already exists is accepted whatever its type, so a caller can get back a path that
// is not a folder.
TEST(DataDir, RegularFileInItsPlaceIsReturnedAsItIs) {
  TempHome home;
  std::ofstream(home.data()) << "x";
  auto dir = data_dir();
  ASSERT_TRUE(dir.ok());
  EXPECT_TRUE(fs::is_regular_file(*dir));
}

TEST(RemoveDirAll, RemovesTreeButNotLinkTargets) {
  TempHome home;
  fs::create_directories(home.data() / "a" / "b");
  std::ofstream(home.data() / "a" / "b" / "f.json") << "{}";
  fs::create_directory(home.path() / "outside");
  std::ofstream(home.path() / "outside" / "keep") << "k";
  // The link sits inside the tree: following it would delete outside/keep, so only the link itself
  // may go.
  fs::create_directory_symlink(home.path() / "outside", home.data() / "a" / "link");
  ASSERT_TRUE(remove_dir_all_no_follow(home.data()).ok());
  EXPECT_FALSE(fs::exists(home.data()));
  EXPECT_TRUE(fs::exists(home.path() / "outside" / "keep"));
}

TEST(RemoveDirAll, LinkInPlaceIsRemovedItself) {
  TempHome home;
  fs::create_directory(home.path() / "target");
  fs::create_directory_symlink(home.path() / "target", home.data());
  ASSERT_TRUE(remove_dir_all_no_follow(home.data()).ok());
  EXPECT_FALSE(fs::is_symlink(home.data()));
  EXPECT_TRUE(fs::is_directory(home.path() / "target"));
}

TEST(RemoveDirAll, FileInPlaceIsNotADirectory) {
  TempHome home;
  std::ofstream(home.data()) << "x";
  auto removed = remove_dir_all_no_follow(home.data());
  ASSERT_FALSE(removed.ok());
  EXPECT_EQ(removed.error().display(), "Not a directory (os error 20)");
  EXPECT_TRUE(fs::exists(home.data()));
}

}  // namespace
}  // namespace scrivly
