// The flex rules of View and the other containers.

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/headless.h"
#include "platform/ui/ui.h"
#include "test_components.h"

namespace scrivly::ui {
namespace {

// Checks how a container divides its area among its children, first by calling the layout function
// on plain rectangles and then by drawing one row. The table cases need no terminal: a container
// layout, an area and the child layouts go in, and one rectangle per child comes out.
Layout sized(Dimension w, Dimension h) {
  Layout l;
  l.width = w;
  l.height = h;
  return l;
}

struct FlexCase {
  const char* name;
  Layout container;
  Rect area;
  std::vector<Layout> children;
  // Holds one rectangle per child in the same order, including children with absolute position.
  std::vector<Rect> expected;
};

TEST(FlexLayout, PlacesChildrenByTheirSizes) {
  Layout column;
  Layout row;
  row.direction = FlexDirection::Row;
  Layout centred = column;
  centred.justify = Justify::Center;
  Layout around = row;
  around.justify = Justify::SpaceAround;
  Layout centred_cross = column;
  centred_cross.align = Align::Center;
  Layout with_margin = sized(percent(100), auto_size());
  with_margin.margin = Edges::all(2);
  Layout absolute = sized(cells(1), cells(1));
  absolute.position = Position::Absolute;
  absolute.left = 4;
  absolute.top = 1;

  // Full-size children that compete share the room, and an odd cell goes to the first: 81 gives 41
  // and 40. Auto children split the rest, (10 - 4) / 2 = 3 each. Space around gives each child
  // half its share on both sides: 40 - 20 = 20 free cells, 10 per child, so x is 5 and then 5 + 10
  // + 5 + 5 = 25. A margin of 2 shrinks the 20x5 slot to 16x1.
  const std::vector<FlexCase> cases = {
      {"fixed then the rest", column, {0, 0, 10, 24}, {sized(auto_size(), cells(3)), sized(auto_size(), percent(100))},
       {{0, 0, 10, 3}, {0, 3, 10, 21}}},
      {"two full-size children share a row", row, {0, 0, 81, 5}, {sized(percent(100), auto_size()), sized(percent(100), auto_size())},
       {{0, 0, 41, 5}, {41, 0, 40, 5}}},
      {"auto children share what is left", column, {0, 0, 4, 10}, {sized(auto_size(), cells(4)), Layout{}, Layout{}},
       {{0, 0, 4, 4}, {0, 4, 4, 3}, {0, 7, 4, 3}}},
      {"centred group", centred, {0, 0, 80, 24}, {sized(auto_size(), cells(5))}, {{0, 9, 80, 5}}},
      {"space around two buttons", around, {0, 0, 40, 3}, {sized(cells(10), cells(3)), sized(cells(10), cells(3))},
       {{5, 0, 10, 3}, {25, 0, 10, 3}}},
      {"centred across", centred_cross, {0, 0, 80, 24}, {sized(percent(50), cells(5))}, {{20, 0, 40, 5}}},
      {"a size beyond the area is clamped", column, {0, 0, 10, 4}, {sized(cells(30), cells(9))}, {{0, 0, 10, 4}}},
      {"margin comes out of the slot", column, {0, 0, 20, 5}, {with_margin}, {{2, 2, 16, 1}}},
      {"absolute child takes no room", column, {0, 0, 10, 4}, {absolute, sized(auto_size(), cells(2))},
       {{4, 1, 1, 1}, {0, 0, 10, 2}}},
  };
  for (const FlexCase& c : cases) EXPECT_EQ(flex_layout(c.container, c.area, c.children), c.expected) << c.name;
}

TEST(View, DrawsChildrenInTheirPlacesAndSkipsEmptyPositions) {
  HeadlessTerminal term(
      [] {
        Layout row;
        row.direction = FlexDirection::Row;
        // The empty element in the middle takes no cells, so "right" begins at column 6, directly
        // after the six cells of "left".
        return view(row, elements(testing::label("left", sized(cells(6), auto_size())), Element{},
                                  testing::label("right", sized(cells(6), auto_size()))));
      },
      12, 1);
  EXPECT_EQ(term.lines()[0], "left  right");
}

}  // namespace
}  // namespace scrivly::ui
