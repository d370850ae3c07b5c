/*
 * Draws tables into small buffers and checks column placement, the header and the highlighted
 * selection. The header takes a row from the height left for the body, and drawing with a state
 * updates its offset so that the selected row is visible.
 */
#include "platform/widgets/table.h"

#include <gtest/gtest.h>

#include "widget_test_support.h"

namespace scrivly::widgets {
namespace {

TEST(TableDraw, HeaderRowsAndEqualColumns) {
  // No column widths are given, so the 15 columns inside the border are shared equally: 7 + 1 + 7.
  Table table({Row({Line("退出"), Line("Q")}), Row({Line("后退"), Line("B")})});
  table.header(Row({Line("描述"), Line("快捷键")}, Style{}.with_fg(Color::LightBlue))).block(Block::bordered());
  Buffer b(Rect{0, 0, 17, 5});
  table.draw(b.area(), b);
  // Two columns of 7 cells with one cell between them.
  EXPECT_EQ(rows_of(b), (Rows{"┌───────────────┐",
                              "│描述    快捷键 │",
                              "│退出    Q      │",
                              "│后退    B      │",
                              "└───────────────┘"}));
  EXPECT_EQ(b.at(1, 1).fg, Color::LightBlue);
  EXPECT_EQ(b.at(1, 2).fg, Color::Reset);
}

TEST(TableDraw, SelectedRowHighlightedAndKeptInView) {
  std::vector<Row> rows;
  for (int i = 0; i < 6; ++i) rows.emplace_back(std::vector<Line>{Line(std::to_string(i))});
  Table table(std::move(rows));
  table.header(Row({Line("h")})).row_highlight_style(Style{}.with_modifier(Modifier::REVERSED)).highlight_symbol(">");
  TableState state;
  // Three rows less the header leave two for the body, so selecting row 4 makes row 3 the first
  // one shown.
  state.select(4);
  Buffer b(Rect{0, 0, 3, 3});
  table.draw(b.area(), b, state);
  EXPECT_EQ(state.offset, 3u);
  // The highlight symbol's column is kept free in the header and the other rows too, which keeps
  // the columns lined up.
  EXPECT_EQ(rows_of(b), (Rows{" h ", " 3 ", ">4 "}));
  // This cell lies on the row's text; the same column one row up must stay unhighlighted.
  EXPECT_TRUE(b.at(2, 2).modifier.contains(Modifier::REVERSED));
  EXPECT_FALSE(b.at(2, 1).modifier.contains(Modifier::REVERSED));
}

}  // namespace
}  // namespace scrivly::widgets
