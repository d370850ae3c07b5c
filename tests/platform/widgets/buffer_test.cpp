/*
 * Exercises rectangles and the cell buffer that widgets draw into: writing text by display width,
 * styling, clearing, merging and listing the changes between two buffers. One rule runs through
 * the tests: a wide character owns two cells, the first with its symbol and the second empty and
 * marked as skipped, so losing one half must blank the other. Positions are absolute, counted from
 * the same origin as the buffer's area. Results are mostly read back as row text, or as updates
 * flattened to a string.
 */
#include "platform/widgets/buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scrivly::widgets {
namespace {

// Starts from the area's own top, so it also works for a buffer that does not begin at row 0.
std::vector<std::string> rows(const Buffer& b) {
  std::vector<std::string> out;
  for (std::uint16_t y = b.area().top(); y < b.area().bottom(); ++y) out.push_back(b.row_text(y));
  return out;
}

TEST(RectTest, IntersectionInnerArea) {
  Rect a{2, 3, 10, 4};
  // The first spans columns 2 to 12 and rows 3 to 7, the second 5 to 25 and 0 to 5, ends excluded.
  // They share 5 to 12 and 3 to 5, which is 7 by 2.
  EXPECT_EQ(a.intersection(Rect{5, 0, 20, 5}), (Rect{5, 3, 7, 2}));
  EXPECT_TRUE(a.intersection(Rect{20, 20, 1, 1}).is_empty());
  EXPECT_EQ(a.inner(Margin{1, 1}), (Rect{3, 4, 8, 2}));
  // Margins of 6 on both sides exceed the width of 10, so the width stops at 0.
  EXPECT_EQ(a.inner(Margin{6, 0}).width, 0);
  EXPECT_EQ(a.area(), 40u);
  // 65530 + 100 does not fit in 16 bits; the right edge stops at 65535 instead of wrapping to a
  // small column.
  EXPECT_EQ((Rect{65530, 0, 100, 1}).right(), 65535);
}

// `returned` is the column after the last cell written, not the length of the text: two wide
// characters from column 0 give 4, even when a third is cut off.
struct SetStringCase {
  std::uint16_t x;
  std::string text;
  std::size_t max_width;
  std::string row;
  std::uint16_t returned;
};

TEST(BufferSetString, ClipsByWidth) {
  const SetStringCase cases[] = {
      {0, "hello", SIZE_MAX, "hello", 5},
      {0, "hello world", SIZE_MAX, "hello", 5},        // clipped at the right edge
      {1, "中文字", SIZE_MAX, " 中文", 5},              // third wide char does not fit
      {0, "中文字", SIZE_MAX, "中文 ", 4},              // one column left over: not half a char
      {0, "a中", 2, "a    ", 1},                       // max width stops before the wide char
      {0, "e\xCC\x81x", SIZE_MAX, "e\xCC\x81x   ", 2},  // combining mark stays in its cell
      {0, "a\tb\x1b", SIZE_MAX, "ab   ", 2},            // controls dropped
      {0, "\xFFz", SIZE_MAX, "\xEF\xBF\xBDz   ", 2},    // invalid byte shown as U+FFFD
  };
  for (const SetStringCase& c : cases) {
    Buffer b(Rect{0, 0, 5, 1});
    EXPECT_EQ(b.set_stringn(c.x, 0, c.text, c.max_width, Style{}), c.returned) << c.text;
    EXPECT_EQ(b.row_text(0), c.row) << c.text;
  }
}

TEST(BufferSetString, MarksContinuationAndStyles) {
  Buffer b(Rect{10, 5, 4, 2});
  Style red = Style{}.with_fg(Color::Red);
  // 中 takes columns 10 and 11 and a takes 12. Column 13 is never written, so it keeps the default
  // colour.
  b.set_string(10, 6, "中a", red);
  EXPECT_EQ(b.at(10, 6).symbol, "中");
  EXPECT_TRUE(b.at(11, 6).skip);
  EXPECT_EQ(b.at(11, 6).symbol, "");
  EXPECT_EQ(b.at(12, 6).symbol, "a");
  EXPECT_EQ(b.at(12, 6).fg, Color::Red);
  EXPECT_EQ(b.at(13, 6).fg, Color::Reset);
  EXPECT_EQ(b.set_string(10, 7, "x", red), 10);  // row outside: nothing
  EXPECT_EQ(b.cell(0, 0), nullptr);
}

TEST(BufferSetString, StartsLeftOfArea) {
  Buffer b(Rect{2, 0, 4, 1});
  // The columns left of the area still count: a and b use up 0 and 1 unseen, 中 starts at 2, and d
  // ends at 5, so 6 is returned.
  EXPECT_EQ(b.set_string(0, 0, "ab中cd", Style{}), 6);
  EXPECT_EQ(b.row_text(0), "中cd");
}

TEST(BufferSetString, OverwritingHalfOfWideCharBlanksTheOtherHalf) {
  Buffer b(Rect{0, 0, 4, 1});
  b.set_string(0, 0, "中文", Style{});
  b.set_string(1, 0, "x", Style{});  // right half of 中
  EXPECT_EQ(b.row_text(0), " x文");
  b.set_string(2, 0, "y", Style{});  // left half of 文
  EXPECT_EQ(b.row_text(0), " xy ");
  // Column 3 was the second half of 文. With the first half gone it must be an ordinary blank, or
  // it would stay marked as covered.
  EXPECT_FALSE(b.at(3, 0).skip);
}

TEST(BufferClear, SplitsWideCharsAtEdges) {
  Buffer b = Buffer::with_lines({"中文字"});
  // Columns 1 and 2 are the right half of 中 and the left half of 文. Their other halves, columns 0
  // and 3, are blanked as well, while 字 at column 4 stays whole.
  b.clear(Rect{1, 0, 2, 1});
  EXPECT_EQ(b.row_text(0), "    字");
  for (std::uint16_t x = 0; x < 4; ++x) EXPECT_FALSE(b.at(x, 0).skip) << x;
}

TEST(BufferStyle, AppliesOverArea) {
  Buffer b(Rect{0, 0, 3, 3});
  // The area reaches past the 3 by 3 buffer, and only the part inside is styled.
  b.set_style(Rect{1, 1, 5, 5}, Style{}.with_bg(Color::Blue).with_modifier(Modifier::BOLD));
  EXPECT_EQ(b.at(0, 0).bg, Color::Reset);
  EXPECT_EQ(b.at(2, 2).bg, Color::Blue);
  EXPECT_TRUE(b.at(1, 1).modifier.contains(Modifier::BOLD));
}

// Each part of a style reaches every cell of the area and only those, over what the cells had.
TEST(BufferStyle, EachPartOverWhatTheCellsHad) {
  Buffer b(Rect{0, 0, 4, 2});
  b.set_style(Rect{0, 0, 4, 2}, Style{}.with_fg(Color::Red).with_modifier(Modifier::ITALIC));
  // Sets no foreground, so the red below must survive in columns 1 and 2, while ITALIC is taken
  // away there and BOLD added.
  b.set_style(Rect{1, 0, 2, 2}, Style{}.with_bg(Color::Blue).with_underline_color(Color::Green)
                                    .with_modifier(Modifier::BOLD).without_modifier(Modifier::ITALIC));
  for (std::uint16_t y = 0; y < 2; ++y) {
    for (std::uint16_t x = 0; x < 4; ++x) {
      const bool inside = x == 1 || x == 2;
      const Cell& c = b.at(x, y);
      EXPECT_EQ(c.fg, Color::Red) << x << "," << y;
      EXPECT_EQ(c.bg, inside ? Color::Blue : Color::Reset) << x << "," << y;
      EXPECT_EQ(c.underline_color, inside ? Color::Green : Color::Reset) << x << "," << y;
      EXPECT_EQ(c.modifier.contains(Modifier::BOLD), inside) << x << "," << y;
      EXPECT_EQ(c.modifier.contains(Modifier::ITALIC), !inside) << x << "," << y;
    }
  }
}

// A reset leaves every cell blank, whatever it held: a long cluster, a wide character, a style.
TEST(BufferReset, LeavesBlankCells) {
  const std::string family = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";
  Buffer b(Rect{0, 0, 6, 1});
  b.set_string(0, 0, family + "字ab", Style{}.with_fg(Color::Red).with_modifier(Modifier::BOLD));
  b.reset();
  // Equality with a new buffer catches anything the reset leaves behind.
  EXPECT_EQ(b, Buffer(Rect{0, 0, 6, 1}));
  b.set_string(0, 0, "字", Style{});
  EXPECT_EQ(b.row_text(0), "字    ");
}

TEST(BufferMerge, GrowsAndOverlays) {
  Buffer a(Rect{0, 0, 2, 1});
  a.set_string(0, 0, "ab", Style{});
  Buffer b(Rect{1, 1, 2, 1});
  b.set_string(1, 1, "cd", Style{});
  // The result covers both areas: columns 0 to 2 and rows 0 to 1. Cells that neither buffer had,
  // such as (2, 0), are blank.
  a.merge(b);
  EXPECT_EQ(a.area(), (Rect{0, 0, 3, 2}));
  EXPECT_EQ(rows(a), (std::vector<std::string>{"ab ", " cd"}));

  // A narrow cell merged over half of a wide character blanks its other half.
  Buffer wide = Buffer::with_lines({"中文"});
  Buffer x(Rect{1, 0, 1, 1});
  x.set_string(1, 0, "x", Style{});
  wide.merge(x);
  EXPECT_EQ(rows(wide), (std::vector<std::string>{" x文"}));
}

// Writes each update as "x,y=symbol;" in list order, so a comparison checks the order as well as
// the cells.
std::string updates_text(const std::vector<CellUpdate>& updates) {
  std::string out;
  for (const CellUpdate& u : updates) out += std::to_string(u.x) + "," + std::to_string(u.y) + "=" + std::string(u.cell->symbol.view()) + ";";
  return out;
}

struct DiffCase {
  const char* name;
  const char* before;
  const char* after;
  const char* updates;
};

TEST(BufferDiff, ListsChangedCellsWithWideCharsWhole) {
  // The second cell of a wide character is never listed by itself. In "wide shifted", 中 at column
  // 1 and 文 at column 3 cover 2 and 4, so three updates describe five columns. When a wide
  // character gives way to narrow ones, both of its columns are listed.
  const DiffCase cases[] = {
      {"same", "ab中", "ab中", ""},
      {"one narrow", "abcd", "abxd", "2,0=x;"},
      {"narrow to wide", "abcd", "a中d", "1,0=中;"},
      {"wide to narrow", "中文", "ab文", "0,0=a;1,0=b;"},
      {"wide to blanks", "中文", "  文", "0,0= ;1,0= ;"},
      {"wide shifted", "中文x", "x中文", "0,0=x;1,0=中;3,0=文;"},
      {"wide replaced", "中文", "汉文", "0,0=汉;"},
  };
  for (const DiffCase& c : cases) {
    Buffer before = Buffer::with_lines({c.before});
    Buffer after = Buffer::with_lines({c.after});
    // Buffers of different areas would be listed whole and prove nothing about single changes, so
    // the row must stop here.
    ASSERT_EQ(before.area(), after.area()) << c.name;
    EXPECT_EQ(updates_text(after.diff(before)), c.updates) << c.name;
  }
}

TEST(BufferDiff, ReportsAbsolutePositions) {
  Buffer before(Rect{5, 2, 3, 2});
  Buffer after(Rect{5, 2, 3, 2});
  after.set_string(6, 3, "中", Style{});
  // The vector starts with two old entries; a single update at the end shows that diff_into
  // replaces them and does not append.
  std::vector<CellUpdate> reused{CellUpdate{}, CellUpdate{}};
  after.diff_into(before, reused);
  EXPECT_EQ(updates_text(reused), "6,3=中;");
}

TEST(BufferDiff, StyleChangeAndAreaChange) {
  Buffer before(Rect{0, 0, 3, 1});
  Buffer after(Rect{0, 0, 3, 1});
  after.set_style(Rect{1, 0, 1, 1}, Style{}.with_fg(Color::Red));
  // The symbol is a blank in both buffers; the colour alone makes the cell count as changed.
  EXPECT_EQ(updates_text(after.diff(before)), "1,0= ;");
  Buffer smaller(Rect{0, 0, 2, 1});
  // With a different area there is nothing to compare cell by cell, so all three cells are listed.
  EXPECT_EQ(after.diff(smaller).size(), 3u);
}

TEST(BufferDiff, HandFilledWideCellHidesNeighbour) {
  // A wide symbol put in by hand, without a continuation: its neighbour is not written over it,
  // and once it is gone the neighbour is written again.
  Buffer before(Rect{0, 0, 3, 1});
  Buffer after(Rect{0, 0, 3, 1});
  after.at(0, 0).symbol = "中";
  after.at(1, 0).symbol = "x";
  EXPECT_EQ(updates_text(after.diff(before)), "0,0=中;");
  Buffer next(Rect{0, 0, 3, 1});
  next.at(1, 0).symbol = "x";
  // Column 1 holds x in both buffers, yet it has to be listed, because the wide symbol covered it
  // until now.
  EXPECT_EQ(updates_text(next.diff(after)), "0,0= ;1,0=x;");
}

}  // namespace
}  // namespace scrivly::widgets
