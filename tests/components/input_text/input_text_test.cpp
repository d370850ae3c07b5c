/*
 * Checks how a one-row text input scrolls to keep its caret visible, first as plain arithmetic and
 * then as drawn cells. The table calls input_text_view directly with a buffer and a width; the
 * drawing tests mount InputText through a host that reads the test's own buffer and flag, so both
 * can change between draws.
 */
#include "components/input_text/input_text.h"

#include <gtest/gtest.h>

#include "components/input_text/edit_buffer_at.h"

#include <string>

#include "platform/ui/headless.h"
#include "support/screen.h"

namespace scrivly {
namespace {

using testing::expect_rows;
using testing::expect_style;

// Scroll and caret_column are screen columns, while caret counts characters; the two differ for
// double-width text.
struct ViewCase {
  const char* name;
  std::string text;
  std::size_t caret;
  std::uint16_t width;
  std::uint16_t scroll;
  std::uint16_t caret_column;
};

class Scroll : public ::testing::TestWithParam<ViewCase> {};

TEST_P(Scroll, KeepsTheCaretInTheRow) {
  const ViewCase& c = GetParam();
  const InputTextView view = input_text_view(testing::edit_buffer_at(c.text, c.caret), c.width);
  EXPECT_EQ(view.scroll, c.scroll);
  EXPECT_EQ(view.caret_column, c.caret_column);
}

// Caret 12 in a width of 10 needs a scroll of 3, which puts it in the last column, 9. Five
// double-width characters put the caret at column 10; a scroll of 1 would split the first
// character, so it becomes 2 and the caret lands at 8. With no width, the scroll equals the
// caret's column.
INSTANTIATE_TEST_SUITE_P(
    InputText, Scroll,
    ::testing::Values(ViewCase{"Empty", "", 0, 10, 0, 0},
                      ViewCase{"Fits", "abcdefghijkl", 5, 10, 0, 5},
                      ViewCase{"CaretPastTheWidth", "abcdefghijkl", 12, 10, 3, 9},
                      ViewCase{"WideCharactersScrollWhole", "一二三四五", 5, 10, 2, 8},
                      ViewCase{"NoWidth", "abc", 3, 0, 3, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct HostProps {
  EditBuffer* buffer = nullptr;
  bool* hide_caret = nullptr;
};

ui::Element Host(ui::Hooks&, HostProps props) {
  return ui::component<InputText>({.buffer = *props.buffer,
                                   .placeholder = "输入",
                                   .caret_style = widgets::Style{}.with_bg(widgets::Color::DarkGray),
                                   .placeholder_style = widgets::Style{}.with_fg(widgets::Color::Gray),
                                   .text_style = widgets::Style{}.with_fg(widgets::Color::Red),
                                   .hide_caret = *props.hide_caret});
}

TEST(InputTextDraw, ScrolledTextWithTheCaretCell) {
  EditBuffer buffer = testing::edit_buffer_at("abcdefghijkl", 12);
  bool hide = false;
  ui::HeadlessTerminal term([&] { return ui::component<Host>({.buffer = &buffer, .hide_caret = &hide}); }, 10, 1);
  // The first frame learns the width and asks for the next.
  expect_rows(term, 0, {"defghijkl"});
  // The caret sits after the last letter, on a blank cell, so it is visible only by its
  // background.
  expect_style(term, {9, 0, 1, 1}, widgets::Style{}.with_bg(widgets::Color::DarkGray));
  expect_style(term, {0, 0, 9, 1}, widgets::Style{}.with_fg(widgets::Color::Red).with_bg(widgets::Color::Reset));
  hide = true;
  term.draw();
  expect_style(term, {9, 0, 1, 1}, widgets::Style{}.with_bg(widgets::Color::Reset));
  // With 6 columns the scroll becomes 12 - 5 = 7, which starts the row at "h". The cell for the
  // caret stays reserved although it is hidden.
  term.resize(6, 1);
  expect_rows(term, 0, {"hijkl"});
}

TEST(InputTextDraw, PlaceholderUnderTheCaret) {
  EditBuffer buffer;
  bool hide = false;
  ui::HeadlessTerminal term([&] { return ui::component<Host>({.buffer = &buffer, .hide_caret = &hide}); }, 10, 1);
  expect_rows(term, 0, {"输入"});
  // An empty buffer has its caret at column 0, on top of the placeholder's first character, so
  // that cell has the placeholder's foreground and the caret's background.
  expect_style(term, {0, 0, 1, 1}, widgets::Style{}.with_fg(widgets::Color::Gray).with_bg(widgets::Color::DarkGray));
}

}  // namespace
}  // namespace scrivly
