/*
 * Tests the arithmetic behind scrolling a chapter: how many rows a pane leaves for text, how far
 * it can scroll, and how a stored fraction maps to a line. The key tests then check the new line,
 * the new fraction and whether the reader should change chapter.
 */
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "novel/reading/content_scroll.h"

namespace scrivly {
namespace {

TEST(ContentScroll, RangeCountsTheRowsTheTextHas) {
  // Two columns come off the width and three rows off the height. A pane too small for that gives
  // 0, where unsigned subtraction would wrap round to a huge number.
  EXPECT_EQ(content_inner_width(1), 0u);
  EXPECT_EQ(content_inner_width(82), 80u);
  EXPECT_EQ(content_text_rows(2), 0u);
  EXPECT_EQ(content_text_rows(60), 57u);
  // 100 lines in a pane 60 rows high: 57 show at once, so the range is 43 and line 43 shows the
  // last line in the last text row.
  EXPECT_EQ(content_scroll_range(100, content_text_rows(60)), 43u);
  EXPECT_EQ(content_scroll_range(10, 57), 0u);
}

TEST(ContentScroll, FractionToLine) {
  struct Case {
    double fraction;
    std::size_t range;
    std::size_t line;
  };
  // 0.5 of 11 is 5.5 and gives 5, yet 0.9999 of 3 still reaches the last line, 3. Negative
  // fractions and NaN give 0, and those above 1 stop at the range.
  const std::vector<Case> cases = {
      {0.5, 11, 5}, {0.9999, 3, 3}, {1.0, 7, 7}, {0.0, 7, 0}, {-0.5, 7, 0},
      {std::nan(""), 7, 0}, {2.0, 7, 7}, {std::numeric_limits<double>::infinity(), 7, 7}, {0.5, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(content_scroll_line(c.fraction, c.range), c.line) << c.fraction << " " << c.range;
}

TEST(ContentScroll, Keys) {
  using Chapter = ScrollOutcome::Chapter;
  struct Case {
    ScrollKey key;
    std::size_t line;
    std::size_t range;
    std::size_t new_line;
    std::optional<double> fraction;
    Chapter chapter;
  };
  // Up on the first line and Down on the last ask for another chapter and carry no fraction. The
  // page keys stop at the ends and stay in the chapter. Otherwise the fraction is the new line
  // over the range, so 3 of 10 gives 0.3, and a range of 0 gives 0.0.
  const std::vector<Case> cases = {
      {ScrollKey::Up, 0, 10, 0, std::nullopt, Chapter::Previous},
      {ScrollKey::Up, 4, 10, 3, 0.3, Chapter::Stay},
      {ScrollKey::Down, 10, 10, 10, std::nullopt, Chapter::Next},
      {ScrollKey::Down, 0, 0, 0, std::nullopt, Chapter::Next},
      {ScrollKey::Down, 4, 10, 5, 0.5, Chapter::Stay},
      {ScrollKey::PageUp, 3, 10, 0, 0.0, Chapter::Stay},
      {ScrollKey::PageDown, 8, 10, 10, 1.0, Chapter::Stay},
      {ScrollKey::PageDown, 0, 0, 0, 0.0, Chapter::Stay},
      {ScrollKey::PageUp, 0, 0, 0, 0.0, Chapter::Stay},
      {ScrollKey::Home, 7, 10, 0, 0.0, Chapter::Stay},
      {ScrollKey::End, 2, 10, 10, 1.0, Chapter::Stay},
  };
  for (const Case& c : cases) {
    const ScrollOutcome outcome = scroll_by_key(c.key, c.line, c.range);
    const std::string name = std::to_string(static_cast<int>(c.key)) + " at " + std::to_string(c.line);
    EXPECT_EQ(outcome.line, c.new_line) << name;
    EXPECT_EQ(outcome.fraction, c.fraction) << name;
    EXPECT_EQ(outcome.chapter, c.chapter) << name;
  }
}

}  // namespace
}  // namespace scrivly
