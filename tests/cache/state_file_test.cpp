/*
 * Checks how a state file is located, saved and read back, against real files under a temporary
 * home. The tests build a path with state_file_path, write with write_state_text, read with
 * read_state_text, then look at the folder itself for permissions and leftovers. A TempHome comes
 * first in each test, so the paths resolve inside it.
 */
#include "cache/state_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "support/temp_home.h"

namespace scrivly {
namespace {

namespace fs = std::filesystem;
using testing::TempHome;

// Counts direct entries only, and a folder counts as one. The iterator throws if `dir` does not
// exist.
size_t files_in(const fs::path& dir) {
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) ++count;
  return count;
}

TEST(StateFile, WritesPrivateFileAndReadsItBack) {
  TempHome home;
  auto path = state_file_path("history.json");
  ASSERT_TRUE(path.ok());
  ASSERT_TRUE(write_state_text(*path, "{\n  \"a\": 1\n}").ok());
  EXPECT_EQ(read_state_text(*path).value(), "{\n  \"a\": 1\n}");
  struct stat status{};
  ASSERT_EQ(stat(path->c_str(), &status), 0);
  // The mask drops the file type bits that st_mode also carries, leaving just the permissions.
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  EXPECT_EQ(files_in(home.data()), 1u) << "no temporary file is left behind";
}

TEST(StateFile, ReplacesTheWholeFile) {
  TempHome home;
  auto path = *state_file_path("theme.json");
  // 1000 bytes, then 5: overwriting in place without truncating would leave 995 x's after "short".
  ASSERT_TRUE(write_state_text(path, std::string(1000, 'x')).ok());
  ASSERT_TRUE(write_state_text(path, "short").ok());
  EXPECT_EQ(read_state_text(path).value(), "short");
}

// A folder in the file's place cannot be opened for writing: the save fails with the system
// error, as a truncating open would, and nothing is replaced or left behind.
TEST(StateFile, AFailedSaveKeepsTheOldContentAndNoTemporary) {
  TempHome home;
  auto path = *state_file_path("book_sources.json");
  fs::create_directory(path);
  std::ofstream(path / "inside") << "kept";
  auto written = write_state_text(path, "{}");
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error().kind(), AppError::Kind::Io);
  EXPECT_EQ(written.error().display(), "Is a directory (os error 21)");
  EXPECT_TRUE(fs::exists(path / "inside"));
  // The one entry is the folder itself; a leftover temporary beside it would make two.
  EXPECT_EQ(files_in(home.data()), 1u);
}

TEST(StateFile, UnopenableFilesReadAsNothing) {
  TempHome home;
  auto dir = home.data();
  fs::create_directories(dir);
  std::ofstream(dir / "locked.json") << "{}";
  fs::permissions(dir / "locked.json", fs::perms::none);
  EXPECT_EQ(read_state_text(dir / "missing.json").value(), std::nullopt);
  // Root can open a file whatever its permission bits, so this check holds only for other users.
  if (geteuid() != 0) {
    EXPECT_EQ(read_state_text(dir / "locked.json").value(), std::nullopt);
  }
}

// A directory opens but cannot be read: that is the system error, not a missing file.
TEST(StateFile, ADirectoryInTheFilesPlaceIsAReadError) {
  TempHome home;
  fs::create_directories(home.data() / "folder.json");
  auto text = read_state_text(home.data() / "folder.json");
  ASSERT_FALSE(text.ok());
  EXPECT_EQ(text.error().display(), "Is a directory (os error 21)");
}

TEST(StateFile, NoHomeIsAGeneralError) {
  TempHome home;
  // Declared after `home`, so it is destroyed before it.
  testing::ScopedEnv missing("HOME", (home.path() / "nowhere").string());
  auto path = state_file_path("tts_config.json");
  ASSERT_FALSE(path.ok());
  EXPECT_EQ(path.error().kind(), AppError::Kind::General);
}

}  // namespace
}  // namespace scrivly
