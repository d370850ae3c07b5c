/*
 * Draws gauges, large text and a clear operation into small in-memory buffers, then compares the
 * rows as text. Cell colours are checked one by one, because row text cannot show them. Each test
 * builds its own buffer, so no state passes between them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/widgets/big_font.h"
#include "platform/widgets/big_text.h"
#include "platform/widgets/clear.h"
#include "platform/widgets/gauge.h"
#include "widget_test_support.h"

namespace scrivly::widgets {
namespace {

TEST(GaugeDraw, FillsRatioWithSwappedColoursAndCentredLabel) {
  Buffer b(Rect{0, 0, 10, 1});
  // The label is seven columns wide, so in ten cells it starts at (10 - 7) / 2 = 1, rounded down.
  // Half of ten fills cells 0 to 4, which makes cells 4 and 5 the two sides of the edge.
  Gauge().ratio(0.5).label(Span("1 B/2 B")).gauge_style(Style{}.with_fg(Color::LightBlue)).draw(b.area(), b);
  EXPECT_EQ(rows_of(b), (Rows{" 1 B/2 B  "}));
  EXPECT_EQ(b.at(4, 0).bg, Color::LightBlue);
  EXPECT_EQ(b.at(5, 0).bg, Color::Reset);
  EXPECT_EQ(b.at(5, 0).fg, Color::LightBlue);
}

TEST(GaugeDraw, RatioOutOfRangeIsClamped) {
  EXPECT_EQ(Gauge().ratio(2.5).get_ratio(), 1.0);
  EXPECT_EQ(Gauge().ratio(-1).get_ratio(), 0.0);
  EXPECT_EQ(Gauge().ratio(std::nan("")).get_ratio(), 0.0);
  Buffer b(Rect{0, 0, 6, 1});
  // With no label set, the gauge writes its percentage: 42.6 rounds to 43.
  Gauge().ratio(0.426).draw(b.area(), b);
  EXPECT_EQ(rows_of(b), (Rows{" 43%  "}));
}

TEST(BigTextDraw, OneGlyphAsQuadrants) {
  // Every printable character has a glyph, the others are blank.
  EXPECT_NE(glyph_for('A'), Glyph{});
  EXPECT_EQ(glyph_for(' '), Glyph{});
  EXPECT_EQ(glyph_for(0x4e2d), Glyph{});

  Buffer b(Rect{0, 0, 6, 4});
  BigText({Line("L")}).alignment(Alignment::Center).style(Style{}.with_fg(Color::Green)).draw(b.area(), b);
  // L: six rows "##......", then "#######.", then a blank row.
  EXPECT_EQ(rows_of(b), (Rows{" █    ", " █    ", " █    ", " ▀▀▀▘ "}));
  EXPECT_EQ(b.at(1, 0).fg, Color::Green);
}

TEST(BigTextDraw, ClipsToArea) {
  Buffer b(Rect{0, 0, 5, 2});
  // A glyph is four cells wide, so the fifth column shows just the left edge of the second L.
  BigText({Line("LL")}).draw(b.area(), b);
  EXPECT_EQ(rows_of(b), (Rows{"█   █", "█   █"}));
}

TEST(ClearDraw, BlanksArea) {
  Buffer b = Buffer::with_lines({"abc", "def"});
  b.set_style(b.area(), Style{}.with_bg(Color::Red));
  // This rectangle reaches past the right edge of the three-column buffer; the overhang is
  // ignored.
  Clear().draw(Rect{1, 0, 5, 1}, b);
  EXPECT_EQ(rows_of(b), (Rows{"a  ", "def"}));
  EXPECT_EQ(b.at(1, 0).bg, Color::Reset);
  EXPECT_EQ(b.at(0, 0).bg, Color::Red);
}

}  // namespace
}  // namespace scrivly::widgets
