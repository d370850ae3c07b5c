// The English engine with its data missing, in a fresh process of this test program (the engine
// loads once per process): words give no phonemes, the engine is not called again, and the
// failure is written to standard error once.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "murmelo/front_end/english.h"
#include "murmelo/front_end/g2p.h"
#include "support/system_paths.h"
#include "support/temp_home.h"

namespace scrivly::murmelo {
namespace {

constexpr const char* kChildVariable = "SCRIVLY_ENGLISH_WITHOUT_DATA_CHILD";

int count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Runs only inside the child started below.
TEST(EnglishWithoutData, ChildConversions) {
  if (!std::getenv(kChildVariable)) GTEST_SKIP() << "runs in the child process of the test below";
  EXPECT_EQ(word_phonemes("hello").value(), "");
  EXPECT_EQ(word_phonemes("world").value(), "");
  EXPECT_EQ(g2p("Hello, world", true).value(), ",");
  EXPECT_EQ(word_phonemes("OK").value(), "ˈOkˈA");  // spelled words need no engine
}

TEST(EnglishWithoutData, WordsGiveNoPhonemesAndTheFailureIsReportedOnce) {
  testing::TempDir data;
  std::filesystem::create_directories(data.path() / "espeak-ng-data");
  int err_pipe[2];
  ASSERT_EQ(pipe(err_pipe), 0);
  const std::string self = testing::self_executable();
  ASSERT_FALSE(self.empty());
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(err_pipe[1], STDERR_FILENO);
    close(err_pipe[0]);
    setenv("ESPEAK_DATA_PATH", data.path().c_str(), 1);
    setenv(kChildVariable, "1", 1);
    execl(self.c_str(), "english_without_data", "--gtest_filter=EnglishWithoutData.ChildConversions",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(err_pipe[1]);
  std::string stderr_text;
  char buffer[4096];
  for (ssize_t got; (got = read(err_pipe[0], buffer, sizeof buffer)) > 0;) stderr_text.append(buffer, got);
  close(err_pipe[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(count(stderr_text, "no English words will be spoken"), 1) << stderr_text;
}

}  // namespace
}  // namespace scrivly::murmelo
