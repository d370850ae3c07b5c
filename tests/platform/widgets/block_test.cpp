/*
 * Draws blocks into small buffers and compares whole rows, or single cells where style matters.
 * The last test draws nothing and checks the area that borders, padding and titles leave for
 * content.
 */
#include "platform/widgets/block.h"

#include <gtest/gtest.h>

#include "widget_test_support.h"

namespace scrivly::widgets {
namespace {

TEST(BlockDraw, PlainAndDoubleBorders) {
  Buffer plain(Rect{0, 0, 5, 3});
  Block::bordered().draw(plain.area(), plain);
  EXPECT_EQ(rows_of(plain), (Rows{"┌───┐", "│   │", "└───┘"}));

  Buffer doubled(Rect{0, 0, 4, 3});
  Block::bordered().border_set(BorderSet::DOUBLE).draw(doubled.area(), doubled);
  EXPECT_EQ(rows_of(doubled), (Rows{"╔══╗", "║  ║", "╚══╝"}));
}

TEST(BlockDraw, ChosenSides) {
  Buffer b(Rect{0, 0, 4, 3});
  // A corner is drawn only where two chosen sides meet; the open ends run on to the edge of the
  // area.
  Block().borders(Borders::TOP | Borders::LEFT).draw(b.area(), b);
  EXPECT_EQ(rows_of(b), (Rows{"┌───", "│   ", "│   "}));
}

TEST(BlockDraw, TitlesAlignedOnBothEdges) {
  Buffer b(Rect{0, 0, 12, 3});
  // Twelve columns less two corners leave ten. On top, ab and the two-column 中 leave six for the
  // line; below, xy leaves eight, four on each side.
  Block::bordered()
      .title("ab")
      .title(Title{Line("中"), TitlePosition::Top, Alignment::Right})
      .title_bottom(Line("xy").aligned(Alignment::Center))
      .draw(b.area(), b);
  EXPECT_EQ(rows_of(b), (Rows{"┌ab──────中┐", "│          │", "└────xy────┘"}));
}

TEST(BlockDraw, TitleCutAtCorner) {
  Buffer b(Rect{0, 0, 6, 2});
  // Six columns less two corners leave four for the title.
  Block::bordered().title("abcdefgh").draw(b.area(), b);
  EXPECT_EQ(rows_of(b)[0], "┌abcd┐");
}

TEST(BlockDraw, TitleStyleLiesOverBorderStyle) {
  Buffer b(Rect{0, 0, 6, 3});
  Style border = Style{}.with_modifier(Modifier::DIM);
  Style title = Style{}.with_fg(Color::LightBlue).without_modifier(Modifier::DIM);
  // The title's style is applied over the border's, so it has to remove DIM explicitly; the next
  // border cell keeps it.
  Block::bordered().border_style(border).title(Line("t", title)).draw(b.area(), b);
  EXPECT_EQ(b.at(1, 0).fg, Color::LightBlue);
  EXPECT_FALSE(b.at(1, 0).modifier.contains(Modifier::DIM));
  EXPECT_TRUE(b.at(2, 0).modifier.contains(Modifier::DIM));
  EXPECT_EQ(b.at(2, 0).fg, Color::Reset);
}

TEST(BlockDraw, FillStyleUnderBorders) {
  Buffer b(Rect{0, 0, 3, 3});
  // The block's style covers the border cells too, so a corner has the blue background under its
  // red foreground.
  Block::bordered().style(Style{}.with_bg(Color::Blue)).border_style(Style{}.with_fg(Color::Red)).draw(b.area(), b);
  EXPECT_EQ(b.at(1, 1).bg, Color::Blue);
  EXPECT_EQ(b.at(0, 0).bg, Color::Blue);
  EXPECT_EQ(b.at(0, 0).fg, Color::Red);
}

TEST(BlockInner, BordersPaddingAndTitleRow) {
  Rect area{2, 3, 20, 6};
  EXPECT_EQ(Block().inner(area), area);
  EXPECT_EQ(Block::bordered().inner(area), (Rect{3, 4, 18, 4}));
  EXPECT_EQ(Block::bordered().padding(Padding::uniform(1)).inner(area), (Rect{4, 5, 16, 2}));
  // A title takes a row of its own even without a border: y goes from 3 to 4 and the height from 6
  // to 5.
  EXPECT_EQ(Block().title("t").inner(area), (Rect{2, 4, 20, 5}));
  // Padding wider than the space left must give an empty area, not a wrapped-round size.
  EXPECT_EQ(Block::bordered().padding(Padding::uniform(5)).inner(Rect{0, 0, 4, 4}).area(), 0u);
}

}  // namespace
}  // namespace scrivly::widgets
