#include "platform/widgets/list.h"

#include <gtest/gtest.h>

#include "widget_test_support.h"

namespace scrivly::widgets {
namespace {

List numbered(std::size_t count, std::size_t lines_per_item = 1) {
  std::vector<ListItem> items;
  for (std::size_t i = 0; i < count; ++i) {
    Text t;
    for (std::size_t l = 0; l < lines_per_item; ++l) t.lines.emplace_back(std::to_string(i) + (l ? "+" : ""));
    items.emplace_back(t);
  }
  return List(std::move(items));
}

TEST(ListState, OffsetFollowsSelection) {
  struct Step {
    std::optional<std::size_t> select;
    std::optional<std::size_t> selected_after;
    std::size_t offset_after;
  };
  // Ten one-line items in three rows; each step starts from the state the previous one left.
  const Step steps[] = {
      {0, 0, 0},
      {5, 5, 3},    // below the view: it ends at the bottom edge
      {4, 4, 3},    // inside the view: offset kept
      {1, 1, 1},    // above the view: it becomes the first row
      {99, 9, 7},   // beyond the items: clamped to the last
      {std::nullopt, std::nullopt, 0},
  };
  List list = numbered(10);
  ListState state;
  Buffer b(Rect{0, 0, 4, 3});
  for (const Step& s : steps) {
    state.select(s.select);
    list.draw(b.area(), b, state);
    EXPECT_EQ(state.selected, s.selected_after);
    EXPECT_EQ(state.offset, s.offset_after);
  }
}

TEST(ListDraw, MultiLineItemsKeepSelectionVisible) {
  List list = numbered(5, 2);
  ListState state;
  state.select(2);
  Buffer b(Rect{0, 0, 2, 5});
  list.draw(b.area(), b, state);
  EXPECT_EQ(state.offset, 1u);
  EXPECT_EQ(rows_of(b), (Rows{"1 ", "1+", "2 ", "2+", "3 "}));
}

TEST(ListDraw, HighlightSymbolIndentsOthersOnlyWhileSelected) {
  List list = numbered(3);
  list.highlight_symbol("➤ ");
  Buffer b(Rect{0, 0, 4, 3});
  list.draw(b.area(), b);
  EXPECT_EQ(rows_of(b), (Rows{"0   ", "1   ", "2   "}));
  ListState state;
  state.select(1);
  b.reset();
  list.draw(b.area(), b, state);
  EXPECT_EQ(rows_of(b), (Rows{"  0 ", "➤ 1 ", "  2 "}));
}

TEST(ListDraw, HighlightStyleLiesOverTheWholeRow) {
  std::vector<ListItem> items;
  items.emplace_back(Line("a", Style{}.with_fg(Color::Red)));
  items.emplace_back(Line("b", Style{}.with_fg(Color::Red)));
  List list(std::move(items));
  list.highlight_style(Style{}.with_fg(Color::Green));
  ListState state;
  state.select(0);
  Buffer b(Rect{0, 0, 3, 2});
  list.draw(b.area(), b, state);
  EXPECT_EQ(b.at(0, 0).fg, Color::Green);
  EXPECT_EQ(b.at(2, 0).fg, Color::Green);
  EXPECT_EQ(b.at(0, 1).fg, Color::Red);
}

TEST(ListDraw, CentredItemsAndEmptyList) {
  std::vector<ListItem> items;
  items.emplace_back(Line("ab").aligned(Alignment::Center));
  Buffer b(Rect{0, 0, 6, 1});
  List(std::move(items)).draw(b.area(), b);
  EXPECT_EQ(rows_of(b), (Rows{"  ab  "}));

  ListState state;
  state.select(3);
  Buffer boxed(Rect{0, 0, 3, 3});
  List().block(Block::bordered()).draw(boxed.area(), boxed, state);
  EXPECT_EQ(rows_of(boxed), (Rows{"┌─┐", "│ │", "└─┘"}));
  EXPECT_EQ(state.selected, 3u);  // left alone while there are no items
}

}  // namespace
}  // namespace scrivly::widgets
