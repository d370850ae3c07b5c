#include "cache/state_file_temporary.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "cache/state_file.h"
#include "platform/json/json.h"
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

// The id of a process that has ended.
pid_t ended_process() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

TEST(StateFileTemporary, OnlyNamesOfEndedWritersAreStale) {
  const std::string dead = std::to_string(ended_process());
  const std::string alive = std::to_string(::getppid());
  const std::vector<std::pair<std::string, bool>> cases{
      {"history.json.scrivly-tmp-" + dead + "-a1B2c3", true},
      {"0123456789abcdef0123456789abcdef.json.scrivly-tmp-" + dead + "-zzzzzz", true},
      {"history.json.scrivly-tmp-" + alive + "-a1B2c3", false},
      {"history.json.scrivly-tmp-" + std::to_string(::getpid()) + "-a1B2c3", false},
      {"history.json.scrivly-tmp-" + dead + "-short", false},
      {"history.json.scrivly-tmp-x" + dead + "-a1B2c3", false},
      {".scrivly-tmp-" + dead + "-a1B2c3", false},
      {"history.json", false},
      {"history.json.tmp-a1B2c3", false},
  };
  for (const auto& [name, stale] : cases) EXPECT_EQ(is_stale_state_temporary(name), stale) << name;
}

TEST(StateFileTemporary, TheStartRemovesStaleTemporariesOnly) {
  TempHome home;
  const std::string dead = std::to_string(ended_process());
  const std::string alive = std::to_string(::getppid());
  const fs::path data = home.data();
  const std::vector<fs::path> stale{
      data / ("history.json.scrivly-tmp-" + dead + "-aaaaaa"),
      data / "local" / ("0123.json.scrivly-tmp-" + dead + "-bbbbbb"),
      home.path() / "synced" / ("real.json.scrivly-tmp-" + dead + "-cccccc"),  // beside a link's target
  };
  const std::vector<fs::path> kept{
      data / ("book_sources.json.scrivly-tmp-" + alive + "-dddddd"),
      data / "history.json",
      home.path() / "synced" / "real.json",
      home.path() / "synced" / ("other.json.scrivly-tmp-" + dead + "-eeeeee"),  // no link names it
      // Behind a link to a folder, and beside the folder itself: no save made them.
      home.path() / "elsewhere" / ("notes.txt.scrivly-tmp-" + dead + "-ffffff"),
      home.path() / ("elsewhere.scrivly-tmp-" + dead + "-gggggg"),
      home.path() / "elsewhere" / "deeper" / ("notes.txt.scrivly-tmp-" + dead + "-hhhhhh"),
  };
  for (const auto& path : stale) write_file(path, "x");
  for (const auto& path : kept) write_file(path, "x");
  fs::create_symlink(home.path() / "synced" / "real.json", data / "theme.json");
  fs::create_symlink(home.path() / "elsewhere", data / "evil");
  fs::create_symlink("../../elsewhere/deeper", data / "local" / "evil");

  remove_stale_state_temporaries();

  for (const auto& path : stale) EXPECT_FALSE(fs::exists(path)) << path;
  for (const auto& path : kept) EXPECT_TRUE(fs::exists(path)) << path;
}

// A writer that rewrites two state files in turns with one of two contents until it is killed.
[[noreturn]] void rewrite_forever(const std::vector<fs::path>& files, const std::vector<std::string>& contents) {
  for (std::size_t round = 0;; ++round) {
    for (const auto& file : files) {
      if (!write_state_text(file, contents[round % contents.size()]).ok()) ::_exit(1);
    }
  }
}

// Forks writers that rewrite `files` with `contents` in turns, kills each at a random moment and
// hands every file's text after each kill to `check`; the next start's clean-up then runs and must
// leave no temporary file.
void kill_writers_at_random(const TempHome& home, const std::vector<fs::path>& files,
                            const std::vector<std::string>& contents,
                            const std::function<void(const fs::path&, const std::string&)>& check) {
  for (const auto& file : files) ASSERT_TRUE(write_state_text(file, contents[0]).ok());
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> delay_us(0, 20000);
  std::size_t left_behind = 0;
  for (int kill = 0; kill < 50; ++kill) {
    SCOPED_TRACE("after kill " + std::to_string(kill));
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) rewrite_forever(files, contents);
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
    ::kill(writer, SIGKILL);
    int status = 0;
    ::waitpid(writer, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed before it was killed";

    for (const auto& file : files) check(file, read_file(file));
    left_behind += state_temporaries_under(home.data()).size();
    remove_stale_state_temporaries();
    EXPECT_EQ(state_temporaries_under(home.data()), std::vector<fs::path>{});
  }
  std::cout << left_behind << " temporary files were left by the killed writers and removed\n";
}

// Killed at random moments, a writer leaves every state file either old or new and valid; what
// temporary files it leaves are removed by the next start.
TEST(StateFileTemporary, AWriterKilledAtAnyMomentLeavesOldOrNewContent) {
  TempHome home;
  const std::vector<fs::path> files{*state_file_path("history.json"), *state_file_path("book_sources.json")};
  const std::vector<std::string> contents{pretty_list('a', 2000), pretty_list('b', 3000)};
  kill_writers_at_random(home, files, contents, [&](const fs::path& file, const std::string& text) {
    EXPECT_TRUE(text == contents[0] || text == contents[1]) << file;
    EXPECT_TRUE(json::from_text<std::vector<std::string>>(text).ok()) << file;
  });
}

// Whether `text` is `to` written over `from` from the start and stopped inside that one write,
// after some bytes: `to` padded with spaces to the old length up to there, the old bytes after it
// (a text longer than the old one grows as it is written).
bool is_overwrite_stopped_in_the_write(const std::string& text, const std::string& from, const std::string& to) {
  std::string padded = to;
  if (from.size() > padded.size()) padded.append(from.size() - to.size(), ' ');
  std::size_t written = 0;
  while (written < text.size() && written < padded.size() && text[written] == padded[written]) ++written;
  if (written == 0) return false;
  if (text.size() > from.size()) return written == text.size();
  return text.size() == from.size() && text.compare(written, std::string::npos, from, written) == 0;
}

// Files with a second hard link are written in place. Killed at any moment, such a writer leaves
// the old content, the new one, or the new one written over the old from the start with nothing
// cut away: the file never ends early.
TEST(StateFileTemporary, AnInPlaceWriterKilledAtAnyMomentNeverLeavesACutFile) {
  TempHome home;
  const std::vector<fs::path> files{*state_file_path("history.json"), *state_file_path("book_sources.json")};
  const std::vector<std::string> contents{pretty_list('a', 2000), pretty_list('b', 3000)};
  for (const auto& file : files) {
    write_file(file, contents[0]);
    fs::create_hard_link(file, home.path() / file.filename());
  }
  std::size_t stopped_in_the_write = 0;
  kill_writers_at_random(home, files, contents, [&](const fs::path& file, const std::string& text) {
    EXPECT_EQ(fs::hard_link_count(file), 2u) << file << " is still the same file";
    if (text == contents[0] || text == contents[1]) return;
    const bool a_over_b = is_overwrite_stopped_in_the_write(text, contents[1], contents[0]);
    const bool b_over_a = is_overwrite_stopped_in_the_write(text, contents[0], contents[1]);
    EXPECT_TRUE(a_over_b || b_over_a) << file << " holds " << text.size() << " bytes of neither content";
    ++stopped_in_the_write;
  });
  std::cout << stopped_in_the_write << " files were caught inside the write itself\n";
}

}  // namespace
}  // namespace scrivly
