/*
 * Tests the screen checks themselves on a 12 by 3 terminal with known content. Matching
 * expectations must stay silent, and wrong ones must report a failure whose text contains the
 * given fragment.
 */
#include "support/screen.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/ui/ui.h"

namespace scrivly::testing {
namespace {

// "名字 ab" on row 1, its first two cells red on blue and bold.
ui::Element Sample(ui::Hooks&) {
  widgets::Style marked = widgets::Style{}.with_fg(widgets::Color::Red).with_bg(widgets::Color::Blue).with_modifier(widgets::Modifier::BOLD);
  return ui::draw_with([marked](ui::Rect, widgets::Buffer& buffer) {
    buffer.set_string(0, 1, "名字 ab", widgets::Style{});
    // Two cells wide, which is just 名, a double-width character.
    buffer.set_style(ui::Rect{0, 1, 2, 1}, marked);
  });
}

class ScreenTest : public ::testing::Test {
 protected:
  ui::HeadlessTerminal term_{[] { return ui::component<Sample>(); }, 12, 3};
};

TEST_F(ScreenTest, MatchingRowsPass) {
  expect_rows(term_, 1, {"名字 ab", ""});
  // The third row is not listed; expect_screen fills it in as blank.
  expect_screen(term_, {"", "名字 ab"});
  expect_style(term_, {0, 1, 2, 1}, widgets::Style{}.with_fg(widgets::Color::Red).with_modifier(widgets::Modifier::BOLD));
  expect_style(term_, {2, 1, 3, 1}, widgets::Style{}.with_bg(widgets::Color::Reset).without_modifier(widgets::Modifier::BOLD));
}

TEST_F(ScreenTest, AFailureShowsBothRowsSideBySide) {
  // The expected text is 7 columns wide and padded to the minimum of 8, hence the blank before the
  // bar.
  EXPECT_NONFATAL_FAILURE(expect_rows(term_, 1, {"名字 ac"}), "*  1 |名字 ac |  |名字 ab|");
  EXPECT_NONFATAL_FAILURE(expect_rows(term_, 2, {"", "past the end"}), "(no such row)");
  EXPECT_NONFATAL_FAILURE(expect_screen(term_, {"x"}), "*  0 |x");
}

TEST_F(ScreenTest, AStyleFailureNamesTheCells) {
  // Cell 2 starts 字, outside the red area.
  EXPECT_NONFATAL_FAILURE(expect_style(term_, {0, 1, 3, 1}, widgets::Style{}.with_fg(widgets::Color::Red)),
                          "(2, 1) '字' fg Reset");
}

}  // namespace
}  // namespace scrivly::testing
