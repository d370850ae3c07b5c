// What a save does to the file already there: it stays the same kind of file with the same
// owner, mode and links, and a file that may not be written is neither read nor replaced.

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "cache/state_file.h"
#include "support/temp_home.h"
#include "test_files.h"

namespace scrivly {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::state_temporaries_under;
using testing::TempHome;
using testing::write_file;

// Ids that no account on the test machine is expected to have.
constexpr uid_t kOtherUid = 4242;
constexpr gid_t kOtherGid = 4243;

struct stat status_of(const fs::path& path) {
  struct stat status{};
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return status;
}

void write_with_mode(const fs::path& path, const std::string& text, fs::perms mode) {
  write_file(path, text);
  fs::permissions(path, mode);
}

struct KeepCase {
  const char* name;
  // Makes the fixture below HOME and returns the file that should receive the text.
  std::function<fs::path(const fs::path& home, const fs::path& target)> make;
  mode_t mode;      // the receiving file's mode afterwards
  bool same_inode;  // written in place rather than replaced
};

TEST(StateFileTarget, AnExistingTargetKeepsWhatItIs) {
  const std::vector<KeepCase> cases{
      {"a 0644 file keeps its mode",
       [](const fs::path&, const fs::path& target) {
         write_with_mode(target, "old", fs::perms(0644));
         return target;
       },
       0644, false},
      {"a hard-linked file is written in place",
       [](const fs::path& home, const fs::path& target) {
         write_with_mode(target, "old", fs::perms(0600));
         fs::create_hard_link(target, home / "backup.json");
         return home / "backup.json";
       },
       0600, true},
      {"a symbolic link's target is replaced and the link stays",
       [](const fs::path& home, const fs::path& target) {
         write_with_mode(home / "elsewhere" / "real.json", "old", fs::perms(0644));
         fs::create_symlink("../elsewhere/real.json", target);
         return home / "elsewhere" / "real.json";
       },
       0644, false},
      {"a chain of links is followed to its end",
       [](const fs::path& home, const fs::path& target) {
         write_with_mode(home / "elsewhere" / "real.json", "old", fs::perms(0640));
         fs::create_symlink("elsewhere/real.json", home / "middle.json");
         fs::create_symlink(home / "middle.json", target);
         return home / "elsewhere" / "real.json";
       },
       0640, false},
      {"a dangling link creates the file it names",
       [](const fs::path& home, const fs::path& target) {
         fs::create_symlink(home / "new.json", target);
         return home / "new.json";
       },
       0600, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempHome home;
    const fs::path target = *state_file_path("history.json");
    const fs::path receiver = c.make(home.path(), target);
    const bool was_link = fs::is_symlink(target);
    const fs::path link_text = was_link ? fs::read_symlink(target) : fs::path();
    const ino_t inode_before = fs::exists(receiver) ? status_of(receiver).st_ino : 0;

    auto written = write_state_text(target, "new");
    ASSERT_TRUE(written.ok()) << written.error().display();

    EXPECT_EQ(read_file(receiver), "new");
    EXPECT_EQ(read_file(target), "new");
    EXPECT_EQ(fs::is_symlink(target), was_link);
    if (was_link) {
      EXPECT_EQ(fs::read_symlink(target), link_text);
    }
    EXPECT_EQ(status_of(receiver).st_mode & 07777, c.mode);
    if (c.same_inode) {
      EXPECT_EQ(status_of(receiver).st_ino, inode_before);
    }
    EXPECT_EQ(state_temporaries_under(home.path()), std::vector<fs::path>{});
  }
}

TEST(StateFileTarget, AFileOfAnotherOwnerKeepsItsOwnerAndGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user id";
  TempHome home;
  const fs::path target = *state_file_path("book_sources.json");
  write_with_mode(target, "old", fs::perms(0640));
  ASSERT_EQ(::chown(target.c_str(), kOtherUid, kOtherGid), 0);
  ASSERT_TRUE(write_state_text(target, "new").ok());
  const struct stat after = status_of(target);
  EXPECT_EQ(after.st_uid, kOtherUid);
  EXPECT_EQ(after.st_gid, kOtherGid);
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  EXPECT_EQ(read_file(target), "new");
  EXPECT_EQ(state_temporaries_under(home.path()), std::vector<fs::path>{});
}

// Runs `check` as an ordinary user: in this process when it is not root, else in a child that
// has dropped to kOtherUid. Returns what `check` returned (the child's exit status).
int run_as_ordinary_user(const std::function<int()>& check) {
  if (::geteuid() != 0) return check();
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(kOtherGid) != 0 || ::setuid(kOtherUid) != 0) ::_exit(100);
    ::_exit(check());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
}

// The home and data folders of a TempHome handed to the user that run_as_ordinary_user runs as.
void hand_home_to_ordinary_user(const TempHome& home) {
  fs::create_directories(home.data());
  if (::geteuid() != 0) return;
  for (const fs::path& dir : {home.path(), home.data()}) ASSERT_EQ(::chown(dir.c_str(), kOtherUid, kOtherGid), 0);
}

// A file holding "old" in a TempHome handed to the ordinary user, and owned by that user.
fs::path ordinary_users_file(const TempHome& home, const char* name) {
  hand_home_to_ordinary_user(home);
  const fs::path file = home.data() / name;
  write_file(file, "old");
  if (::geteuid() == 0) {
    EXPECT_EQ(::chown(file.c_str(), kOtherUid, kOtherGid), 0);
  }
  return file;
}

// Exit codes of the checks below, one per expectation.
enum Failure { kOk = 0, kWasRead = 1, kWasWritten = 2, kWrongError = 3, kSaveFailed = 4 };

TEST(StateFileTarget, AFileWeMayNotWriteIsNeitherReadNorReplaced) {
  TempHome home;
  const fs::path target = ordinary_users_file(home, "history.json");
  fs::permissions(target, fs::perms::none);

  const int outcome = run_as_ordinary_user([&] {
    auto read = read_state_text(target);
    if (!read.ok() || read->has_value()) return kWasRead;
    auto written = write_state_text(target, "new");
    if (written.ok()) return kWasWritten;
    if (written.error().kind() != AppError::Kind::Io || written.error().display() != "Permission denied (os error 13)")
      return kWrongError;
    return kOk;
  });
  EXPECT_EQ(outcome, kOk);
  fs::permissions(target, fs::perms::owner_read);
  EXPECT_EQ(read_file(target), "old");
  EXPECT_EQ(state_temporaries_under(home.path()), std::vector<fs::path>{});
}

TEST(StateFileTarget, AnOwnerWeCannotGiveIsKeptByWritingInPlace) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a writable file of another user";
  TempHome home;
  hand_home_to_ordinary_user(home);
  const fs::path target = home.data() / "tts_config.json";
  write_with_mode(target, "old", fs::perms(0666));  // root's, writable by everyone
  const ino_t inode = status_of(target).st_ino;

  const int outcome = run_as_ordinary_user([&] { return write_state_text(target, "new").ok() ? kOk : kSaveFailed; });
  EXPECT_EQ(outcome, kOk);
  const struct stat after = status_of(target);
  EXPECT_EQ(after.st_uid, 0u);
  EXPECT_EQ(after.st_ino, inode);
  EXPECT_EQ(read_file(target), "new");
  EXPECT_EQ(state_temporaries_under(home.path()), std::vector<fs::path>{});
}

// A folder that takes no new files leaves no room for a temporary file; a writable file in it is
// still saved, in place.
TEST(StateFileTarget, AFolderWithoutRoomForATemporaryFileGetsTheFileWrittenInPlace) {
  TempHome home;
  const fs::path target = ordinary_users_file(home, "history.json");
  fs::permissions(home.data(), fs::perms(0500));
  const ino_t inode = status_of(target).st_ino;

  const int outcome = run_as_ordinary_user([&] { return write_state_text(target, "new").ok() ? kOk : kSaveFailed; });
  fs::permissions(home.data(), fs::perms(0700));
  EXPECT_EQ(outcome, kOk);
  EXPECT_EQ(status_of(target).st_ino, inode);
  EXPECT_EQ(read_file(target), "new");
  EXPECT_EQ(state_temporaries_under(home.path()), std::vector<fs::path>{});
}

struct SpecialCase {
  const char* name;
  std::function<bool(const fs::path& target)> make;  // false when it cannot be made here
  std::string write_error;                           // empty when the save succeeds (in place)
  mode_t kind;                                       // S_IFIFO, S_IFSOCK, S_IFCHR
};

// A FIFO, a socket or a device in a state file's place reads as a missing file at once and stays
// what it is: a save writes into it or fails, without waiting.
TEST(StateFileTarget, AFileThatIsNotRegularIsNeitherWaitedForNorReplaced) {
  const std::vector<SpecialCase> cases{
      {"a FIFO with no reader", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0600) == 0; },
       "No such device or address (os error 6)", S_IFIFO},
      {"a socket",
       [](const fs::path& p) {
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         std::strncpy(address.sun_path, p.c_str(), sizeof address.sun_path - 1);
         const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
         ::close(fd);
         return bound;
       },
       "No such device or address (os error 6)", S_IFSOCK},
      {"a null device", [](const fs::path& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0; }, "",
       S_IFCHR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempHome home;
    fs::create_directories(home.data());
    const fs::path target = home.data() / "history.json";
    if (!c.make(target)) {
      std::cout << "skipped " << c.name << ": cannot be made here (" << std::strerror(errno) << ")\n";
      continue;
    }
    auto read = read_state_text(target);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(*read, std::nullopt);
    auto bytes = read_state_file(target);  // what a novel cache's reader reports
    ASSERT_FALSE(bytes.ok());
    EXPECT_FALSE(bytes.error().opened);
    EXPECT_EQ(bytes.error().error.display(), "not a regular file");
    auto written = write_state_text(target, "new");
    EXPECT_EQ(written.ok(), c.write_error.empty());
    if (!written.ok()) {
      EXPECT_EQ(written.error().display(), c.write_error);
    }
    EXPECT_EQ(status_of(target).st_mode & S_IFMT, c.kind);
    EXPECT_EQ(state_temporaries_under(home.path()), std::vector<fs::path>{});
  }
}

}  // namespace
}  // namespace scrivly
