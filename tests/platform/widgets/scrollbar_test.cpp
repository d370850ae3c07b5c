/*
 * Draws scrollbars for given scroll states and compares the symbols cell by cell. The arrows take
 * both ends of the bar, and the thumb moves along the track between them. A vertical bar by
 * default uses the last column of its area, and the horizontal one tested here uses the bottom
 * row.
 */
#include "platform/widgets/scrollbar.h"

#include <gtest/gtest.h>

#include "widget_test_support.h"

namespace scrivly::widgets {
namespace {

// Reads from row 0, so it suits buffers whose area starts at the origin.
std::string column(const Buffer& b, std::uint16_t x) {
  std::string out;
  for (std::uint16_t y = 0; y < b.area().height; ++y) out += b.at(x, y).symbol;
  return out;
}

struct VerticalCase {
  const char* name;
  ScrollbarState state;
  std::uint16_t height;
  const char* drawn;
};

TEST(ScrollbarDraw, VerticalThumbPlacement) {
  // Six rows leave four track cells. With ten items the thumb takes two of them: position 0 puts
  // it at the top, 5 one cell down, 9 at the end. It does not shrink below one cell, and a height
  // of two leaves no track.
  const VerticalCase cases[] = {
      {"top", {10, 0, 0}, 6, "▲██║║▼"},
      {"middle", {10, 5, 0}, 6, "▲║██║▼"},
      {"end", {10, 9, 0}, 6, "▲║║██▼"},
      {"position clamped", {10, 50, 0}, 6, "▲║║██▼"},
      {"one screen of content", {1, 0, 0}, 6, "▲████▼"},
      {"viewport given", {100, 0, 10}, 6, "▲█║║║▼"},
      {"huge content keeps one cell", {65536, 30000, 0}, 6, "▲║║█║▼"},
      {"arrows only", {10, 3, 0}, 2, "▲▼"},
  };
  for (const VerticalCase& c : cases) {
    Buffer b(Rect{0, 0, 2, c.height});
    Scrollbar().draw(b.area(), b, c.state);
    EXPECT_EQ(column(b, 1), c.drawn) << c.name;
    EXPECT_EQ(column(b, 0), std::string(c.height, ' ')) << c.name;
  }
}

TEST(ScrollbarDraw, NothingForEmptyContentOrArea) {
  Buffer b(Rect{0, 0, 1, 5});
  Scrollbar().draw(b.area(), b, ScrollbarState{0, 0, 0});
  EXPECT_EQ(column(b, 0), "     ");
  // The area has no rows although the buffer does, so nothing may be drawn outside it.
  Scrollbar().draw(Rect{0, 0, 1, 0}, b, ScrollbarState{10, 0, 0});
  EXPECT_EQ(column(b, 0), "     ");
}

TEST(ScrollbarDraw, HorizontalBottom) {
  Buffer b(Rect{0, 0, 6, 2});
  Scrollbar(ScrollbarOrientation::HorizontalBottom).draw(b.area(), b, ScrollbarState{10, 9, 0});
  EXPECT_EQ(rows_of(b), (Rows{"      ", "◄══██►"}));
}

}  // namespace
}  // namespace scrivly::widgets
