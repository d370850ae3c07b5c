/*
 * Checks how a fatal report travels: through a chain of replaceable hooks, then out as an
 * exception or onto standard error. The first test works in-process with its own hooks. The others
 * use death tests, since they install process-wide hooks and end the process by a signal, by
 * terminate or by a chosen exit code.
 */
#include "platform/fullscreen/fatal_hook.h"

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <vector>

#include "platform/fullscreen/terminal_restore.h"

namespace scrivly::fullscreen {
namespace {

TEST(FatalHook, ReportGoesThroughTheHookChainAndThrows) {
  std::vector<std::string> seen;
  FatalHook original = replace_fatal_hook([&](std::string_view report) { seen.push_back("inner " + std::string(report)); });
  // The wrapping hook is handed the one it replaces and has to call it itself; without that call
  // "inner" would never be recorded.
  wrap_fatal_hook([&](std::string_view report, const FatalHook& replaced) {
    seen.push_back("outer " + std::string(report));
    replaced(report);
  });
  try {
    fail("failed to initialize terminal: Os { code: 6 }");
    ADD_FAILURE() << "fail() returned";
  } catch (const FatalError& e) {
    EXPECT_STREQ(e.what(), "failed to initialize terminal: Os { code: 6 }");
  }
  // Both test hooks hold a reference to seen, so they must be out of the chain before this
  // function returns.
  replace_fatal_hook(std::move(original));
  EXPECT_EQ(seen, (std::vector<std::string>{"outer failed to initialize terminal: Os { code: 6 }",
                                            "inner failed to initialize terminal: Os { code: 6 }"}));
}

TEST(FatalHookDeathTest, DefaultHookWritesTheReportToStandardError) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        report_fatal("Failed to draw the terminal: boom");
        std::_Exit(4);
      },
      ::testing::ExitedWithCode(4), "Failed to draw the terminal: boom");
}

TEST(FatalHookDeathTest, RestoringHooksPassFatalSignalsOn) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        install_terminal_restoring_hooks();
        ::raise(SIGSEGV);
        std::_Exit(0);
      },
      ::testing::KilledBySignal(SIGSEGV), "");
}

TEST(FatalHookDeathTest, RestoringHooksPassTerminateOn) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        install_terminal_restoring_hooks();
        std::terminate();
      },
      "terminate called");
}

// EXPECT_EXIT matches standard error alone, hence the dup2 in the child. The pattern wants the
// restore's "1049l" ahead of the report, so a report printed first would not match.
TEST(FatalHookDeathTest, RestoringHooksRunBeforeTheReplacedHook) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ::dup2(STDERR_FILENO, STDOUT_FILENO);  // the restore's output and the report, in order
        install_terminal_restoring_hooks();
        report_fatal("failed to spawn thread: boom");
        std::_Exit(5);
      },
      ::testing::ExitedWithCode(5), "1049l.*failed to spawn thread: boom");
}

}  // namespace
}  // namespace scrivly::fullscreen
