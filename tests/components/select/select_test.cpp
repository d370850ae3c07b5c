/*
 * Checks Select over a list of colours in a headless terminal, and the scrollbar drawing by itself
 * in a buffer one column wide. Host turns Page into props at each render, and on_select appends
 * the chosen colour to Page::chosen. Tests change Page, draw, press keys, then compare rows,
 * styles or that record.
 */
#include "components/select/select.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/headless.h"
#include "support/screen.h"

namespace scrivly {
namespace {

using testing::expect_rows;
using testing::expect_screen;
using testing::expect_style;
using widgets::Color;

struct Page {
  std::vector<Color> items{Color::Reset, Color::Black, Color::Red};
  // Empty means no row is highlighted by the prop; keys can still move to one.
  std::optional<std::size_t> selected_index;
  bool is_editing = true;
  // When set, its width is kept free on every row once something is highlighted, so the text moves
  // from column 1 to column 3. When empty, the text stays at column 1.
  std::optional<std::string> symbol = "➤ ";
  std::vector<Color> chosen;
};

struct HostProps {
  Page* page = nullptr;
};

ui::Element Host(ui::Hooks&, HostProps props) {
  Page& page = *props.page;
  return ui::component<Select<Color>>({.selected_index = page.selected_index,
                                       .items = share_items(page.items),
                                       .empty_message = "暂无数据",
                                       .on_select = [&page](Color c) { page.chosen.push_back(c); },
                                       .highlight_symbol = page.symbol,
                                       .is_editing = page.is_editing});
}

class SelectTest : public ::testing::Test {
 protected:
  SelectTest() : term_([this] { return ui::component<Host>({.page = &page_}); }, 16, 6) {}
  Page page_;
  ui::HeadlessTerminal term_;
};

TEST_F(SelectTest, RowsInTheirColoursAndTheHighlightInTheSelectedStyle) {
  expect_screen(term_, {"┌──────────────┐", "│Reset         │", "│Black         │", "│Red           │", "│              │",
                        "└──────────────┘"});
  // Before anything is highlighted each row is drawn in the colour it names.
  expect_style(term_, {1, 2, 5, 1}, widgets::Style{}.with_fg(Color::Black));
  expect_style(term_, {1, 3, 3, 1}, widgets::Style{}.with_fg(Color::Red));
  term_.press_char('j');
  // The first j only enters the list at row 0; the second reaches "Black".
  term_.press_char('j');
  expect_rows(term_, 1, {"│  Reset       │", "│➤ Black       │", "│  Red         │"});
  // The selected style takes the place of the row's own colour.
  expect_style(term_, {3, 2, 5, 1}, default_theme().selected);
}

TEST_F(SelectTest, KeysMoveStopAndChoose) {
  struct Press {
    term::KeyCode key;
    // The whole record up to and including this press, not just what the press added.
    std::vector<Color> chosen;
  };
  // The highlight goes none, 2, 2, 1, 0, 0. Moving up from nothing enters at the last row, and
  // neither end wraps. The upper-case J is no move, so the Enter after it chooses "Reset" a second
  // time.
  const std::vector<Press> presses{
      {term::KeyCode::Enter(), {}},                      // nothing highlighted
      {term::KeyCode::Char('k'), {}},                    // from nothing to the last row
      {term::KeyCode::Enter(), {Color::Red}},
      {term::KeyCode::Down(), {Color::Red}},             // stays on the last row
      {term::KeyCode::Enter(), {Color::Red, Color::Red}},
      {term::KeyCode::Up(), {Color::Red, Color::Red}},
      {term::KeyCode::Up(), {Color::Red, Color::Red}},
      {term::KeyCode::Char('k'), {Color::Red, Color::Red}},  // stays on the first row
      {term::KeyCode::Enter(), {Color::Red, Color::Red, Color::Reset}},
      {term::KeyCode::Char('J'), {Color::Red, Color::Red, Color::Reset}},
      {term::KeyCode::Enter(), {Color::Red, Color::Red, Color::Reset, Color::Reset}},
  };
  for (std::size_t n = 0; n < presses.size(); ++n) {
    SCOPED_TRACE("press " + std::to_string(n));
    // Alt is held on every press, so the table also shows that modifiers make no difference.
    term_.press(presses[n].key, term::KeyModifiers::ALT);
    EXPECT_EQ(page_.chosen, presses[n].chosen);
  }
  page_.is_editing = false;
  term_.draw();
  term_.press(term::KeyCode::Enter());
  // The four choices made above and no fifth: Enter does nothing once editing is off.
  EXPECT_EQ(page_.chosen.size(), 4u);
}

TEST_F(SelectTest, TheSelectedIndexPropMovesTheSelectionWhenItChanges) {
  page_.selected_index = 2;
  // Without a symbol the rows stay at column 1, so the highlight shows in the style alone.
  page_.symbol.reset();
  term_.draw();
  term_.settle();
  expect_rows(term_, 1, {"│Reset         │", "│Black         │", "│Red           │"});
  expect_style(term_, {1, 3, 3, 1}, default_theme().selected);
  term_.press_char('k');  // the same prop again leaves the user's move alone
  expect_style(term_, {1, 2, 5, 1}, default_theme().selected);
  // Going from 2 to no index is a change too. It removes the highlight, even though the user had
  // moved it to row 1, and the Enter below has nothing to choose.
  page_.selected_index.reset();
  term_.draw();
  term_.settle();
  term_.press(term::KeyCode::Enter());
  EXPECT_TRUE(page_.chosen.empty());
}

TEST_F(SelectTest, NoItemsShowsTheMessage) {
  page_.items.clear();
  ui::HeadlessTerminal term([this] { return ui::component<Host>({.page = &page_}); }, 20, 9);
  expect_rows(term, 2, {"│    暂无数据      │"});
  // With an empty list neither key may reach for an item: there is no row to move to and none to
  // choose.
  term.press_char('j');
  term.press(term::KeyCode::Enter());
  EXPECT_TRUE(page_.chosen.empty());
}

TEST_F(SelectTest, MoreItemsThanRowsShowAScrollbarOverTheRightBorder) {
  // The bar is measured against the component's full ten rows, borders included. Its arrows stand
  // on rows 1 and 8, just inside the corners, and cover the right border there.
  page_.items.assign(16, Color::Blue);
  ui::HeadlessTerminal term([this] { return ui::component<Host>({.page = &page_}); }, 12, 10);
  // 16 entries in 10 rows: one screen and a bit; the bar runs between the corners.
  expect_rows(term, 0, {"┌──────────┐", "│Blue      ▲", "│Blue      █", "│Blue      █"});
  expect_rows(term, 8, {"│Blue      ▼", "└──────────┘"});
  // Eight entries fit the eight rows inside the border, so the border shows again.
  page_.items.assign(8, Color::Blue);
  term.draw();
  expect_rows(term, 1, {"│Blue      │"});
}

struct ScrollbarCase {
  const char* name;
  // The height of the whole component, the two corner rows included.
  std::uint16_t rows;
  std::size_t entries;
  // The index of an entry, from 0; the drawing turns it into a screen.
  std::optional<std::size_t> position;
  std::vector<std::string> column;  // the right edge, top to bottom
};

class ScrollbarHook : public ::testing::TestWithParam<ScrollbarCase> {};

TEST_P(ScrollbarHook, DrawsInScreensOfTheComponentsHeight) {
  const ScrollbarCase& c = GetParam();
  widgets::Buffer buffer(widgets::Rect{0, 0, 1, c.rows});
  draw_content_scrollbar(buffer.area(), buffer, c.entries, c.position);
  std::vector<std::string> column;
  // Cells the bar leaves alone read as blanks, so a case without a bar expects spaces throughout.
  for (std::uint16_t y = 0; y < c.rows; ++y) column.emplace_back(buffer.at(0, y).symbol.view());
  EXPECT_EQ(column, c.column);
}

// The end rows stay blank for the corners and the arrows take the next ones, so six rows leave a
// track of two. Eighteen entries in six rows are three screens, and entry 17 is in screen 17 / 6 =
// 2, the last, which puts the thumb at the bottom of the track. One row has no room between
// corners and draws nothing. The count 65'536 is one more than sixteen bits hold: cut to that size
// it would become 0 and the bar would vanish. Its thumb still keeps one cell.
INSTANTIATE_TEST_SUITE_P(
    UseScrollbar, ScrollbarHook,
    ::testing::Values(ScrollbarCase{"FewerEntriesThanRows", 10, 5, 0, std::vector<std::string>(10, " ")},
                      ScrollbarCase{"AsManyEntriesAsRows", 4, 4, 0, std::vector<std::string>(4, " ")},
                      ScrollbarCase{"TwoScreensAtTheTop", 6, 12, 0, {" ", "▲", "█", "█", "▼", " "}},
                      ScrollbarCase{"ThreeScreensAtTheEnd", 6, 18, 17, {" ", "▲", "║", "█", "▼", " "}},
                      ScrollbarCase{"OneRowHigh", 1, 5, 0, {" "}},
                      ScrollbarCase{"ManyEntries", 20, 65'536, 0,
                                    {" ", "▲", "█", "║", "║", "║", "║", "║", "║", "║", "║", "║", "║", "║", "║", "║", "║",
                                     "║", "▼", " "}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scrivly
