#include "cache/state_file_temporary.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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
  };
  for (const auto& path : stale) write_file(path, "x");
  for (const auto& path : kept) write_file(path, "x");
  fs::create_symlink(home.path() / "synced" / "real.json", data / "theme.json");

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

std::string pretty_list(char letter, std::size_t count) {
  std::string text = "[\n";
  for (std::size_t i = 0; i < count; ++i) text += std::string("  \"") + std::string(64, letter) + (i + 1 < count ? "\",\n" : "\"\n");
  return text + "]";
}

// Killed at random moments, a writer leaves every state file either old or new and valid; what
// temporary files it leaves are removed by the next start.
TEST(StateFileTemporary, AWriterKilledAtAnyMomentLeavesOldOrNewContent) {
  TempHome home;
  const std::vector<fs::path> files{*state_file_path("history.json"), *state_file_path("book_sources.json")};
  const std::vector<std::string> contents{pretty_list('a', 2000), pretty_list('b', 3000)};
  for (const auto& file : files) ASSERT_TRUE(write_state_text(file, contents[0]).ok());

  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> delay_us(0, 20000);
  std::size_t left_behind = 0;
  for (int kill = 0; kill < 50; ++kill) {
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) rewrite_forever(files, contents);
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
    ::kill(writer, SIGKILL);
    int status = 0;
    ::waitpid(writer, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed before it was killed";

    for (const auto& file : files) {
      const std::string text = read_file(file);
      EXPECT_TRUE(text == contents[0] || text == contents[1]) << file << " after kill " << kill;
      EXPECT_TRUE(json::from_text<std::vector<std::string>>(text).ok()) << file;
    }
    left_behind += state_temporaries_under(home.data()).size();
    remove_stale_state_temporaries();
    EXPECT_EQ(state_temporaries_under(home.data()), std::vector<fs::path>{}) << "after kill " << kill;
  }
  std::cout << left_behind << " temporary files were left by the killed writers and removed\n";
}

}  // namespace
}  // namespace scrivly
