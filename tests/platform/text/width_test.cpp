#include "platform/text/width.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scrivly::text {
namespace {

struct WidthCase {
  const char* text;
  std::size_t width;
};

TEST(DisplayWidth, MeasuresClusters) {
  const WidthCase cases[] = {
      {"", 0},
      {"abc", 3},
      {"中文", 4},
      {"a中b", 4},
      {"e\xCC\x81", 1},            // e + combining acute: one cluster
      {"\xCC\x81", 0},             // lone combining mark
      {"\xEF\xBC\xA1", 2},         // fullwidth A
      {"\xE1\x84\x80\xE1\x85\xA1", 2},  // Hangul jamo L+V: one wide cluster
      {"a\tb", 2},                 // control characters take no column
      {"\xFF", 1},                 // a stray byte counts as one column
      {"\xF0\x9F\x91\x8D", 2},     // thumbs up emoji
  };
  for (const WidthCase& c : cases) EXPECT_EQ(display_width(c.text), c.width) << c.text;
}

TEST(Graphemes, SplitsIntoClusters) {
  std::vector<std::string> parts;
  std::vector<int> widths;
  for_each_grapheme("a\xCC\x81中x\xFF", [&](const Grapheme& g) {
    parts.emplace_back(g.text);
    widths.push_back(g.width);
  });
  EXPECT_EQ(parts, (std::vector<std::string>{"a\xCC\x81", "中", "x", "\xFF"}));
  EXPECT_EQ(widths, (std::vector<int>{1, 2, 1, 1}));
}

TEST(Graphemes, FlagsControlsAndInvalidBytes) {
  Grapheme tab = grapheme_at("\t", 0);
  EXPECT_TRUE(tab.control);
  EXPECT_EQ(tab.width, 0);
  Grapheme bad = grapheme_at("\xC3", 0);  // truncated sequence
  EXPECT_FALSE(bad.valid);
  EXPECT_EQ(bad.text.size(), 1u);
}

TEST(Graphemes, StopsWhenAsked) {
  int seen = 0;
  for_each_grapheme("abc", [&](const Grapheme&) { return ++seen < 2; });
  EXPECT_EQ(seen, 2);
}

}  // namespace
}  // namespace scrivly::text
