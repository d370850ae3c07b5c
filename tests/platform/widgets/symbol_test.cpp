#include "platform/widgets/symbol.h"

#include "platform/widgets/buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace scrivly::widgets {
namespace {

// A family emoji: one cluster of 25 bytes, held on the heap.
const std::string kLong = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7\xE2\x80\x8D\xF0\x9F\x91\xA6";

TEST(Symbol, HoldsShortAndLongClustersThroughCopiesMovesAndReassignment) {
  const std::vector<std::string> texts{"", " ", "a", "中", "\xF0\x9F\x91\x8D", "e\xCC\x81\xCC\x82", "123456789012345",
                                       kLong};
  for (const std::string& first : texts) {
    for (const std::string& second : texts) {
      SCOPED_TRACE(first + " then " + second);
      Symbol s(first);
      EXPECT_EQ(s, first);
      EXPECT_EQ(s.size(), first.size());
      Symbol copy = s;
      s = second;  // over the old value, inline or on the heap
      EXPECT_EQ(s, second);
      EXPECT_EQ(copy, first);
      EXPECT_EQ(copy == s, first == second);  // the word comparison agrees with the text
      Symbol moved = std::move(copy);
      EXPECT_EQ(moved, first);
      EXPECT_TRUE(copy.empty());  // NOLINT: a moved-from symbol is empty
      copy = moved;
      moved = std::move(s);
      EXPECT_EQ(moved, second);
      EXPECT_EQ(copy, first);
    }
  }
}

// Bytes left by a longer symbol do not make equal short symbols differ.
TEST(Symbol, AShorterSymbolLeavesNothingBehind) {
  Symbol a("\xF0\x9F\x91\x8D");
  a = "x";
  EXPECT_EQ(a, Symbol("x"));
  a = kLong;
  a = "x";
  EXPECT_EQ(a, Symbol("x"));
  a.clear();
  EXPECT_EQ(a, Symbol());
}

TEST(Symbol, ALongClusterIsDrawnAndDiffedWhole) {
  Buffer blank(Rect{0, 0, 4, 1});
  Buffer drawn = blank;
  drawn.set_string(0, 0, kLong + "a", Style{});
  EXPECT_EQ(drawn.row_text(0), kLong + "a ");
  std::vector<CellUpdate> updates = drawn.diff(blank);
  ASSERT_EQ(updates.size(), 2u);
  EXPECT_EQ(updates[0].cell->symbol, kLong);
  Buffer again = drawn;
  EXPECT_TRUE(again.diff(drawn).empty());
}

}  // namespace
}  // namespace scrivly::widgets
