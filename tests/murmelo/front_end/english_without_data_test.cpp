// The English engine with its data missing, in a child process (the engine loads once per
// process): words give no phonemes, the engine is not called again, and the failure is written
// to standard error once.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "murmelo/front_end/english.h"
#include "murmelo/front_end/g2p.h"
#include "support/temp_home.h"

namespace scrivly::murmelo {
namespace {

int count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(EnglishWithoutData, WordsGiveNoPhonemesAndTheFailureIsReportedOnce) {
  testing::TempDir data;
  std::filesystem::create_directories(data.path() / "espeak-ng-data");
  int err_pipe[2];
  ASSERT_EQ(pipe(err_pipe), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(err_pipe[1], STDERR_FILENO);
    close(err_pipe[0]);
    setenv("ESPEAK_DATA_PATH", data.path().c_str(), 1);
    bool ok = word_phonemes("hello").value().empty() && word_phonemes("world").value().empty();
    auto mixed = g2p("Hello, world", true);
    ok = ok && mixed.ok() && *mixed == ",";
    ok = ok && word_phonemes("OK").value() == "ˈOkˈA";  // spelled words need no engine
    _exit(ok ? 0 : 1);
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
