/*
 * Checks where Center places its children by drawing them as solid blocks of one letter on a
 * headless terminal and finding those letters in the resulting lines. `filled` makes the block,
 * `drawn_box` recovers its edges from the text, and the tests compare them with positions worked
 * out by hand.
 */
#include "components/center/center.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/headless.h"

namespace scrivly {
namespace {

using ui::cells;
using ui::percent;

// A box filled with '#', to see where Center put it.
ui::Element filled(ui::Dimension height, char fill = '#') {
  // Paints each cell of the area it is given, so the painted cells show exactly what the layout
  // assigned.
  return ui::draw_with(
      [fill](ui::Rect area, widgets::Buffer& buf) {
        for (auto y = area.y; y < area.bottom(); ++y)
          for (auto x = area.x; x < area.right(); ++x) buf.set_string(x, y, std::string(1, fill), {});
      },
      {.height = height});
}

struct Box {
  int left = -1, top = -1, right = -1, bottom = -1;  // inclusive; -1 when nothing was drawn
};

// String offsets serve as columns, which holds only while the lines are plain ASCII.
Box drawn_box(const ui::HeadlessTerminal& term, char fill = '#') {
  Box box;
  auto lines = term.lines();
  for (int y = 0; y < static_cast<int>(lines.size()); ++y) {
    auto first = lines[y].find(fill);
    if (first == std::string::npos) continue;
    // The first row with the letter fixes top and left; right and bottom are overwritten by each
    // later row, so the last one decides.
    if (box.top < 0) box.top = y, box.left = static_cast<int>(first);
    box.bottom = y;
    box.right = static_cast<int>(lines[y].rfind(fill));
  }
  return box;
}

struct CenterCase {
  const char* name;
  ui::Dimension width, height;
  int left, top, right, bottom;
};

TEST(Center, PlacesTheBoxInTheMiddle) {
  // On 80 x 24, half the width is 40 columns, leaving 20 on each side: 20 to 59. Five rows leave
  // 19, and the odd one goes below: 9 above, so rows 9 to 13. A box larger than the screen is cut
  // to it and starts at 0.
  const std::vector<CenterCase> cases{
      {"half width, five rows", percent(50), cells(5), 20, 9, 59, 13},
      {"taller than the area", cells(10), cells(40), 35, 0, 44, 23},
      {"wider than the area", cells(100), cells(2), 0, 11, 79, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui::HeadlessTerminal term(
        [&] { return ui::component<Center>({.width = c.width, .height = c.height, .children = ui::elements(filled(percent(100)))}); },
        80, 24);
    Box box = drawn_box(term);
    EXPECT_EQ(box.left, c.left);
    EXPECT_EQ(box.top, c.top);
    EXPECT_EQ(box.right, c.right);
    EXPECT_EQ(box.bottom, c.bottom);
  }
}

TEST(Center, StacksShortChildrenTogetherInTheVerticalMiddle) {
  ui::HeadlessTerminal term(
      [] {
        return ui::component<Center>(
            {.width = cells(4), .height = cells(10), .children = ui::elements(filled(cells(1), 'a'), filled(cells(2), 'b'))});
      },
      20, 10);
  auto lines = term.lines();
  // The children take 1 + 2 = 3 of 10 rows, so they start at row 3, and 4 of 20 columns, so 8
  // blanks come first. Trailing blanks are not part of a line.
  EXPECT_EQ(lines[3], "        aaaa");
  EXPECT_EQ(lines[4], "        bbbb");
  EXPECT_EQ(lines[5], "        bbbb");
  EXPECT_EQ(drawn_box(term, 'a').top, 3);
}

TEST(Center, WithoutChildrenDrawsNothing) {
  ui::HeadlessTerminal term([] { return ui::component<Center>({.width = percent(50), .height = cells(5)}); }, 20, 6);
  for (const auto& line : term.lines()) EXPECT_EQ(line, "");
}

}  // namespace
}  // namespace scrivly
