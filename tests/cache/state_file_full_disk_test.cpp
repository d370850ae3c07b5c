// A save that runs out of room (no space, no inode, no descriptor, the file size limit) fails and
// leaves the file as it was, whether it goes through a temporary file or is written in place.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "cache/state_file.h"
#include "support/temp_home.h"
#include "test_files.h"

namespace scrivly {
namespace {

namespace fs = std::filesystem;
using testing::pretty_list;
using testing::read_file;
using testing::state_temporaries_under;
using testing::TempHome;
using testing::write_file;

const std::string kOld = pretty_list('a', 200);
const std::string kNew = pretty_list('b', 400);
const std::string kShorter = pretty_list('c', 100);

// The error text of the save, or "" when it succeeded.
std::string save(const fs::path& file, const std::string& text) {
  auto written = write_state_text(file, text);
  return written.ok() ? std::string() : written.error().display();
}

// A second hard link, so that the save must write the file in place.
void link_twice(const fs::path& file) { fs::create_hard_link(file, file.parent_path() / "second-link.json"); }

// A 1 MiB file system of its own mounted on `where` for the test's length (root only).
class SmallFileSystem {
 public:
  explicit SmallFileSystem(const fs::path& where) : where_(where) {
    fs::create_directories(where);
    if (::mount("tmpfs", where.c_str(), "tmpfs", 0, "size=1m,nr_inodes=64,mode=0700") == 0) {
      mounted_ = true;
    } else {
      why_not_ = std::strerror(errno);
    }
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;
  ~SmallFileSystem() {
    if (mounted_) ::umount2(where_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  const std::string& why_not() const { return why_not_; }

  // Takes every inode left with empty files.
  void use_every_inode() {
    for (int i = 0;; ++i) {
      const int fd = ::open((where_ / ("inode-" + std::to_string(i))).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
      if (fd < 0) return;
      ::close(fd);
    }
  }
  // Takes every block left with one growing file (made before the inodes run out).
  void use_every_block() {
    const int fd = ::open((where_ / "blocks").c_str(), O_CREAT | O_WRONLY | O_APPEND | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    const std::string chunk(4096, 'z');
    while (::write(fd, chunk.data(), chunk.size()) > 0) {
    }
    ::close(fd);
  }

 private:
  fs::path where_;
  bool mounted_ = false;
  std::string why_not_;
};

struct FullDiskCase {
  const char* name;
  bool in_place;       // the file has a second hard link
  bool inodes_left;    // only the blocks are used up
  std::string text;    // what is saved
  bool saved;          // the save succeeds (a shorter text fits in the file's own blocks)
};

TEST(StateFileFullDisk, AFullFileSystemFailsTheSaveAndKeepsTheFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a small file system as the data folder";
  const std::vector<FullDiskCase> cases{
      {"through a temporary file, no inode and no block left", false, false, kNew, false},
      {"through a temporary file, inodes left but no block", false, true, kNew, false},
      {"in place, a longer text finds no block", true, false, kNew, false},
      {"in place, a shorter text fits in the file's own blocks", true, false, kShorter, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempHome home;
    SmallFileSystem disk(home.data());
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a file system here: " << disk.why_not();
    const fs::path file = *state_file_path("history.json");
    write_file(file, kOld);
    if (c.in_place) link_twice(file);
    disk.use_every_block();
    if (!c.inodes_left) disk.use_every_inode();

    const std::string error = save(file, c.text);
    if (c.saved) {
      EXPECT_EQ(error, "");
      EXPECT_EQ(read_file(file), c.text);
    } else {
      EXPECT_EQ(error, "No space left on device (os error 28)");
      EXPECT_EQ(read_file(file), kOld);
    }
    EXPECT_EQ(fs::hard_link_count(file), c.in_place ? 2u : 1u);
    EXPECT_EQ(state_temporaries_under(home.data()), std::vector<fs::path>{});
  }
}

// Leaves the process exactly one free descriptor: the target opens, a temporary file cannot.
void leave_one_descriptor() {
  rlimit limit{64, 64};
  ::setrlimit(RLIMIT_NOFILE, &limit);
  int last = -1;
  for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) last = fd;
  ::close(last);
}

// Files may grow to the old text's size and a little more, not to the new one's.
void limit_file_size() {
  ::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{kOld.size() + 100, kOld.size() + 100};
  ::setrlimit(RLIMIT_FSIZE, &limit);
}

// Runs the save in a child process with `limits` applied and returns its error text.
std::string save_in_child(const std::function<void()>& limits, const fs::path& file, const std::string& text) {
  int pipe_fds[2];
  EXPECT_EQ(::pipe(pipe_fds), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_fds[0]);
    limits();
    const std::string error = save(file, text);
    const bool sent = ::write(pipe_fds[1], error.data(), error.size()) == static_cast<ssize_t>(error.size());
    ::_exit(sent ? 0 : 1);
  }
  ::close(pipe_fds[1]);
  std::string error;
  char buffer[256];
  for (ssize_t got; (got = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;) error.append(buffer, static_cast<size_t>(got));
  ::close(pipe_fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  return error;
}

struct InjectedCase {
  const char* name;
  bool in_place;
  std::function<void()> limits;
  std::string error;
};

// The same faults made by the process's limits, for any user: a temporary file that cannot be
// made never sends the save in place, and in place nothing is written that cannot be finished.
TEST(StateFileFullDisk, AnInjectedFailureFailsTheSaveAndKeepsTheFile) {
  const std::vector<InjectedCase> cases{
      {"no descriptor for the temporary file, and no room to write in place", false,
       [] {
         limit_file_size();
         leave_one_descriptor();
       },
       "Too many open files (os error 24)"},
      {"through a temporary file, the write passes the file size limit", false, limit_file_size,
       "File too large (os error 27)"},
      {"in place, the text passes the file size limit", true, limit_file_size, "File too large (os error 27)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempHome home;
    const fs::path file = *state_file_path("history.json");
    write_file(file, kOld);
    if (c.in_place) link_twice(file);

    EXPECT_EQ(save_in_child(c.limits, file, kNew), c.error);
    EXPECT_EQ(read_file(file), kOld);
    EXPECT_EQ(fs::hard_link_count(file), c.in_place ? 2u : 1u);
    EXPECT_EQ(state_temporaries_under(home.data()), std::vector<fs::path>{});
  }
}

}  // namespace
}  // namespace scrivly
