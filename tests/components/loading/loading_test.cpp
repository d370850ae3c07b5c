/*
 * Renders Loading at several terminal sizes and compares the text of whole lines, and calls the
 * two spinner helpers directly for the step arithmetic. The turning test runs in real time, so it
 * polls the terminal until the spinner's line changes.
 */
#include "components/loading/loading.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "hooks/use_theme.h"
#include "platform/ui/headless.h"

namespace scrivly {
namespace {

using namespace std::chrono_literals;

TEST(Loading, ACentredBoxWithSpinnerAndTip) {
  ui::HeadlessTerminal term([] { return ui::component<Loading>({.tip = "加载中..."}); }, 40, 9);
  auto lines = term.lines();
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "          ┌──────────────────┐");
  EXPECT_EQ(lines[3], "          │                  │");
  EXPECT_EQ(lines[4], "          │   | 加载中...    │");
  EXPECT_EQ(lines[5], "          │                  │");
  EXPECT_EQ(lines[6], "          └──────────────────┘");
  const ThemeConfig theme = default_theme();
  EXPECT_EQ(term.buffer().at(10, 2).fg, *theme.loadingModal.border.fg);
  // Column 15 is the blank between the spinner at 14 and the tip at 16; it carries the text colour
  // as well.
  EXPECT_EQ(term.buffer().at(15, 4).fg, *theme.loadingModal.text.fg);
}

TEST(Loading, TheSpinnerTurnsEvery150ms) {
  ui::HeadlessTerminal term([] { return ui::component<Loading>({.tip = ""}); }, 20, 5);
  std::vector<std::string> frames{term.lines()[2]};
  const auto start = std::chrono::steady_clock::now();
  while (frames.size() < 5 && std::chrono::steady_clock::now() - start < 2s) {
    // After 400 ms without a change the wait gives up and the same line is stored again, so a
    // spinner that stands still fails the comparison below instead of hanging the loop.
    term.run_until([&] { return term.lines()[2] != frames.back(); }, 400ms);
    frames.push_back(term.lines()[2]);
  }
  EXPECT_EQ(frames, (std::vector<std::string>{"     │   |    │", "     │   /    │", "     │   -    │", "     │   \\    │",
                                              "     │   |    │"}));
  // Five frames are four turns, so 600 ms is the least they can take.
  EXPECT_GE(std::chrono::steady_clock::now() - start, 4 * 150ms);
}

// Step 127 shows frame 127 mod 4 = 3 and step 0 shows frame 0, so the cycle of four goes on
// unbroken across the wrap.
TEST(Loading, TheStepWrapsFrom127ToZeroWithoutAJump) {
  EXPECT_EQ(next_spinner_step(0), 1);
  EXPECT_EQ(next_spinner_step(126), 127);
  EXPECT_EQ(next_spinner_step(127), 0);
  EXPECT_STREQ(spinner_frame(127), "\\");
  EXPECT_STREQ(spinner_frame(0), "|");
  // A negative step counts back from the cycle's start: -3 is one more than -4 and shows frame 1.
  EXPECT_STREQ(spinner_frame(-3), "/");
}

TEST(Loading, ASmallAreaShrinksTheBox) {
  ui::HeadlessTerminal term([] { return ui::component<Loading>({.tip = "x"}); }, 20, 3);
  auto lines = term.lines();
  EXPECT_EQ(lines[0], "     ┌────────┐");
  EXPECT_EQ(lines[1], "     │  | x   │");
  EXPECT_EQ(lines[2], "     └────────┘");
  ui::HeadlessTerminal flat([] { return ui::component<Loading>({.tip = "x"}); }, 20, 2);
  // Two rows are used up by the borders. The search is for the ASCII '|' of the spinner; the
  // border's '│' is another character and does not match.
  EXPECT_EQ(flat.text().find('|'), std::string::npos);
}

}  // namespace
}  // namespace scrivly
