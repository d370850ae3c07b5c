#include "platform/text/width.h"

#include <gtest/gtest.h>
#include <utf8proc.h>

#include <algorithm>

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

namespace scrivly::text {
namespace {

std::string utf8(char32_t cp) {
  std::string out;
  utf8proc_uint8_t bytes[4];
  auto n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(cp), bytes);
  out.assign(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(n));
  return out;
}

TEST(DisplayWidth, ShortcutsAgreeWithTables) {
  // Latin, punctuation, box drawing and the CJK blocks are measured without the tables; every
  // code point of those ranges must get the tables' width.
  const std::pair<char32_t, char32_t> ranges[] = {
      {0xa0, 0x2ff}, {0x2010, 0x2027}, {0x2500, 0x259f}, {0x3000, 0x3029}, {0x3400, 0x4dbf}, {0x4e00, 0x9fff},
      {0xff01, 0xff60},
  };
  for (auto [from, to] : ranges) {
    for (char32_t cp = from; cp <= to; ++cp) {
      int expected = std::clamp(utf8proc_charwidth(static_cast<utf8proc_int32_t>(cp)), 0, 2);
      ASSERT_EQ(grapheme_width(utf8(cp)), expected) << std::hex << static_cast<unsigned>(cp);
      ASSERT_EQ(grapheme_at(utf8(cp) + "a", 0).width, expected) << std::hex << static_cast<unsigned>(cp);
    }
  }
}

TEST(Graphemes, MarksAfterWideCharactersJoinThem) {
  Grapheme g = grapheme_at("中\xCC\x81x", 0);  // combining acute after an ideograph
  EXPECT_EQ(g.text, "中\xCC\x81");
  EXPECT_EQ(g.width, 2);
  EXPECT_EQ(grapheme_at("│\xE2\x80\x8D", 0).text, "│\xE2\x80\x8D");  // zero-width joiner joins
}

// The inline cases of grapheme_at (ASCII, CJK ideographs) split text exactly as the full
// segmentation does, whatever follows them.
TEST(Graphemes, InlineCasesAgreeWithTheFullSegmentation) {
  const char* texts[] = {
      "ab中文cd",
      "中\xCC\x81",           // combining acute after an ideograph
      "a\xCC\x81中",          // and after a letter
      "中\xE2\x80\x8D文",     // zero-width joiner
      "中\xEF\xB8\x8F",       // variation selector 16
      "\xE4\xB7\x80中",       // a Yijing hexagram (U+4DC0), below the ideographs
      "中\r\n文\t",
      "一\xE9\xBF\xBFz",      // U+9FFF
      "中\xE4",               // a cut sequence at the end
      "a\xE4\xB8",
  };
  for (std::string_view text : texts) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      const Grapheme fast = grapheme_at(text, i), full = detail::grapheme_at_slow(text, i);
      EXPECT_EQ(fast.text, full.text) << text << " at " << i;
      EXPECT_EQ(fast.width, full.width) << text << " at " << i;
      EXPECT_EQ(fast.valid, full.valid) << text << " at " << i;
      EXPECT_EQ(fast.control, full.control) << text << " at " << i;
    }
  }
}

}  // namespace
}  // namespace scrivly::text
