/*
 * Checks raw mode and size queries on a pseudo-terminal, and their errors where there is no
 * terminal. enable_raw_mode keeps the earlier settings in state shared by the process, which
 * disable_raw_mode uses to restore them, so the tests must leave raw mode off.
 */
#include "platform/term/tty.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "pty_fixture.h"

namespace scrivly::term {
namespace {

termios mode_of(int fd) {
  termios mode{};
  EXPECT_EQ(::tcgetattr(fd, &mode), 0);
  return mode;
}

TEST(RawMode, SwitchesOffLineEditingAndRestoresTheSavedMode) {
  testing::Pty pty;
  const termios before = mode_of(pty.slave);
  // These flags must be on at the start, or finding them cleared later would prove nothing.
  ASSERT_TRUE(before.c_lflag & ICANON);
  ASSERT_TRUE(before.c_lflag & ECHO);

  ASSERT_TRUE(enable_raw_mode(pty.slave).ok());
  EXPECT_TRUE(is_raw_mode_enabled());
  const termios raw = mode_of(pty.slave);
  EXPECT_FALSE(raw.c_lflag & (ICANON | ECHO | ISIG | IEXTEN));
  EXPECT_FALSE(raw.c_iflag & (ICRNL | IXON));
  EXPECT_FALSE(raw.c_oflag & OPOST);
  EXPECT_EQ(raw.c_cc[VMIN], 1);

  // If this second call saved the current settings, the restore below would bring back raw mode.
  ASSERT_TRUE(enable_raw_mode(pty.slave).ok());  // already raw: the first saved mode stays

  ASSERT_TRUE(disable_raw_mode().ok());
  EXPECT_FALSE(is_raw_mode_enabled());
  const termios after = mode_of(pty.slave);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);

  EXPECT_TRUE(disable_raw_mode().ok());  // nothing to undo
}

TEST(RawMode, FailsWithTheCauseOnSomethingThatIsNotATerminal) {
  const int fd = ::open("/dev/null", O_RDWR);
  ASSERT_GE(fd, 0);
  auto result = enable_raw_mode(fd);
  ::close(fd);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().os_code(), ENOTTY);
  EXPECT_FALSE(is_raw_mode_enabled());
}

TEST(RawModeDeathTest, NoTerminalAtAllIsAnErrorValue) {
  // Runs the statement in a freshly started process, so setsid and the replaced standard input do
  // not touch the other tests. Exit code 3 means an error value came back, and 1 that the call
  // succeeded.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ::setsid();  // no controlling terminal from here on
        const int null_fd = ::open("/dev/null", O_RDWR);
        ::dup2(null_fd, STDIN_FILENO);
        auto result = enable_raw_mode();
        if (result.ok()) std::_Exit(1);
        std::fprintf(stderr, "%s\n", result.error().display().c_str());
        std::_Exit(3);
      },
      ::testing::ExitedWithCode(3), "No such device or address");
}

TEST(TerminalSize, ReadsTheSizeOfTheTerminal) {
  testing::Pty pty;
  winsize size{};
  size.ws_col = 132;
  size.ws_row = 43;
  // Set through the master and read through the slave, as both ends share one window size.
  ASSERT_EQ(::ioctl(pty.master, TIOCSWINSZ, &size), 0);
  auto read = terminal_size(pty.slave);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(*read, (TerminalSize{132, 43}));

  const int fd = ::open("/dev/null", O_RDWR);
  EXPECT_FALSE(terminal_size(fd).ok());
  ::close(fd);
}

}  // namespace
}  // namespace scrivly::term
