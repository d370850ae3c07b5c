/*
 * Splits rectangles by lists of constraints and checks where each piece starts and how long it is.
 * A table covers sizing, rounding, spacing and flex along one direction, while the separate tests
 * add margins, an offset origin, nested splits and the helper that shares out cells. Sizes are
 * whole cells, so many expected values pin down which piece gets the odd cell.
 */
#include "platform/widgets/layout.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace scrivly::widgets {
namespace {

using C = Constraint;
using Segments = std::vector<std::pair<int, int>>;  // (start, length) along the direction

struct LayoutCase {
  const char* name;
  std::uint16_t size;
  std::vector<Constraint> constraints;
  Segments expected;
  // The defaults let a table row leave out flex and spacing when it does not depend on them.
  Flex flex = Flex::Start;
  std::uint16_t spacing = 0;
};

TEST(LayoutSplit, SolvesConstraintTable) {
  // Two rows worked through: lengths 8 and 4 in 10 cells scale to 6.67 and 3.33, giving 7 and 3.
  // Two equal fills with spacing 1 share 9 cells as 5 and 4, so the second starts at 5 + 1 = 6.
  const LayoutCase cases[] = {
      {"lengths", 10, {C::length(3), C::length(2)}, {{0, 3}, {3, 2}}},
      {"percentage", 80, {C::percentage(50)}, {{0, 40}}},
      {"percentage rounds to nearest", 10, {C::percentage(33), C::percentage(67)}, {{0, 3}, {3, 7}}},
      {"percentage half rounds up", 10, {C::percentage(25)}, {{0, 3}}},
      {"ratio", 10, {C::ratio(1, 3), C::ratio(2, 3)}, {{0, 3}, {3, 7}}},
      {"ratio with zero denominator", 10, {C::ratio(1, 0), C::length(2)}, {{0, 0}, {0, 2}}},
      {"min grows without fill", 10, {C::length(3), C::min(2)}, {{0, 3}, {3, 7}}},
      {"min shares growth equally", 9, {C::min(1), C::min(1)}, {{0, 5}, {5, 4}}},
      {"max keeps its size", 10, {C::max(4)}, {{0, 4}}},
      {"max shrinks when short", 6, {C::max(4), C::max(4)}, {{0, 3}, {3, 3}}},
      {"fill weights", 10, {C::fill(1), C::fill(2)}, {{0, 3}, {3, 7}}},
      {"fill tie goes to the earlier", 10, {C::fill(1), C::fill(1), C::fill(1)}, {{0, 4}, {4, 3}, {7, 3}}},
      {"fill zero weights share equally", 4, {C::fill(0), C::fill(0)}, {{0, 2}, {2, 2}}},
      {"fill takes growth from min", 10, {C::min(2), C::fill(1)}, {{0, 2}, {2, 8}}},
      {"mixed header body footer", 10, {C::length(2), C::fill(1), C::length(1)}, {{0, 2}, {2, 7}, {9, 1}}},
      {"overflow scales down", 10, {C::length(8), C::length(4)}, {{0, 7}, {7, 3}}},
      {"too large takes all", 10, {C::length(20)}, {{0, 10}}},
      {"percentage over 100 takes all", 10, {C::percentage(150)}, {{0, 10}}},
      {"spacing", 10, {C::length(2), C::length(2)}, {{0, 2}, {3, 2}}, Flex::Start, 1},
      {"spacing with fill", 10, {C::fill(1), C::fill(1)}, {{0, 5}, {6, 4}}, Flex::Start, 1},
      {"spacing that cannot fit is dropped", 2, {C::fill(1), C::fill(1)}, {{0, 1}, {1, 1}}, Flex::Start, 5},
      {"flex end", 10, {C::length(2)}, {{8, 2}}, Flex::End},
      {"flex center floors", 10, {C::length(5)}, {{2, 5}}, Flex::Center},
      {"flex center stacks together", 10, {C::length(2), C::length(2)}, {{3, 2}, {5, 2}}, Flex::Center},
      {"flex space between", 10, {C::length(2), C::length(2)}, {{0, 2}, {8, 2}}, Flex::SpaceBetween},
      {"flex space around", 10, {C::length(2), C::length(2)}, {{1, 2}, {6, 2}}, Flex::SpaceAround},
      {"flex ignored when something grows", 10, {C::length(2), C::min(2)}, {{0, 2}, {2, 8}}, Flex::Center},
      {"no room", 0, {C::length(2), C::fill(1)}, {{0, 0}, {0, 0}}},
  };
  for (const LayoutCase& c : cases) {
    // The split runs along y, so x = 3 and width = 7 must come back unchanged in each piece.
    auto rects = Layout::vertical(c.constraints).flex(c.flex).spacing(c.spacing).split(Rect{3, 0, 7, c.size});
    Segments got;
    for (const Rect& r : rects) {
      got.emplace_back(r.y, r.height);
      EXPECT_EQ(r.x, 3) << c.name;
      EXPECT_EQ(r.width, 7) << c.name;
    }
    // Comparing the whole vectors also catches a missing or extra piece, which the loop above
    // would not notice.
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

TEST(LayoutSplit, HorizontalWithMarginAndOrigin) {
  // The margin takes 2 columns from each side and 1 row from top and bottom, leaving 16 by 4 cells
  // at (12, 6). The fill gets 16 - 3 = 13 columns.
  auto rects = Layout::horizontal({C::length(3), C::fill(1)}).margin(Margin{2, 1}).split(Rect{10, 5, 20, 6});
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[0], (Rect{12, 6, 3, 4}));
  EXPECT_EQ(rects[1], (Rect{15, 6, 13, 4}));
}

TEST(LayoutSplit, CentredBoxOfHalfWidthAndFiveRows) {
  Rect area{0, 0, 80, 24};
  // Centring rounds down: (24 - 5) / 2 = 9.5 puts the band at row 9. The second split then works
  // inside that band and keeps its row and height.
  Rect band = Layout::vertical({C::length(5)}).flex(Flex::Center).split(area)[0];
  Rect box = Layout::horizontal({C::percentage(50)}).flex(Flex::Center).split(band)[0];
  EXPECT_EQ(box, (Rect{20, 9, 40, 5}));
}

TEST(ShareCells, AddsUpExactly) {
  for (std::uint32_t total : {0u, 1u, 7u, 100u, 65535u}) {
    // The weights add up to 26, so a total such as 7 does not divide evenly and the leftover cells
    // must still be handed out.
    auto shares = share_cells(total, {3, 5, 7, 0, 11});
    // The sum is 64 bits wide so that oversized shares cannot wrap round to the expected total.
    std::uint64_t sum = 0;
    for (auto s : shares) sum += s;
    EXPECT_EQ(sum, total);
    // A zero weight gets nothing beside positive ones; when all weights are zero, the table above
    // expects equal shares.
    EXPECT_EQ(shares[3], 0u);
  }
}

}  // namespace
}  // namespace scrivly::widgets
