#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "novel/reading/chapter_layout.h"
#include "novel/reading/content_lines.h"

namespace scrivly {
namespace {

std::vector<text::LineRange> all_lines(ChapterLayout& layout, std::size_t block_bytes) {
  while (layout.wrap_next(block_bytes)) {
  }
  return layout.lines(0, layout.progress().lines);
}

struct LayoutCase {
  const char* name;
  std::string text;
  std::size_t width;
};

// Laid out a block at a time, the lines are those of the whole text wrapped at once, whatever
// the block size.
TEST(ChapterLayout, SameLinesAsWrappingTheWholeText) {
  std::string long_text;
  for (int i = 0; i < 300; ++i) long_text += i % 7 == 0 ? "\n" : "他抬头望向远方 the old words, again   and again。\n";
  const std::vector<LayoutCase> cases = {
      {"one short line", "第一章", 20},
      {"spaces at breaks and at a paragraph's start", "  hello world  foo bar baz\n   \nabc   ", 7},
      {"empty paragraphs and a final line feed", "a\n\n\nb\n", 5},
      {"two final line feeds", "abc\n\n", 5},
      {"a word wider than the width", "abcdefghijklmnopqrstuvwxyz xyz\n他说", 4},
      {"only line feeds", "\n\n", 3},
      {"many paragraphs", long_text, 13},
  };
  for (const LayoutCase& c : cases) {
    const std::vector<text::LineRange> expected = wrap_content(c.text, c.width);
    for (std::size_t block : {std::size_t{1}, std::size_t{16}, std::size_t{1000}, std::size_t{1} << 20}) {
      ChapterLayout layout(std::make_shared<const std::string>(c.text), c.width);
      EXPECT_EQ(all_lines(layout, block), expected) << c.name << ", blocks of " << block << " bytes";
    }
  }
}

TEST(ChapterLayout, ProgressGrowsBlockByBlock) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += "第" + std::string(1, static_cast<char>('a' + i % 26)) + "段\n";
  ChapterLayout layout(std::make_shared<const std::string>(text), 20);
  EXPECT_EQ(layout.progress().lines, 0u);
  EXPECT_FALSE(layout.progress().complete);
  EXPECT_TRUE(layout.wrap_next(40));
  const ChapterLayout::Progress first = layout.progress();
  EXPECT_GT(first.lines, 0u);
  EXPECT_LT(first.lines, 100u);
  EXPECT_EQ(text[first.wrapped_bytes - 1], '\n');  // whole paragraphs only
  // The lines not made yet are estimated from those made so far.
  EXPECT_EQ(estimated_line_count(first, text.size()), 100u);
  all_lines(layout, 40);
  EXPECT_TRUE(layout.progress().complete);
  EXPECT_EQ(estimated_line_count(layout.progress(), text.size()), 100u);
  EXPECT_EQ(layout.lines(98, 10).size(), 2u);  // only the lines there are
}

TEST(ChapterLayout, EmptyTextOrWidthIsCompleteWithNoLines) {
  for (auto [text, width] : {std::pair<std::string, std::size_t>{"", 10}, {"abc", 0}}) {
    ChapterLayout layout(std::make_shared<const std::string>(text), width);
    EXPECT_TRUE(layout.progress().complete);
    EXPECT_FALSE(layout.wrap_next(100));
    EXPECT_EQ(layout.progress().lines, 0u);
  }
}

// A paragraph longer than the long-paragraph bound is wrapped a piece at a time, each piece
// ending on a character's first byte, so no line holds half a character.
TEST(ChapterLayout, LongParagraphInPiecesOnCharacterBoundaries) {
  std::string text;
  while (text.size() < ChapterLayout::kLongParagraphBytes * 2 + 100) text += "一二三四五六七八九十";
  ChapterLayout layout(std::make_shared<const std::string>(text), 80);
  EXPECT_TRUE(layout.wrap_next(1));
  EXPECT_LE(layout.progress().wrapped_bytes, ChapterLayout::kLongParagraphBytes);
  const std::vector<text::LineRange> lines = all_lines(layout, 1);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().end, text.size());
  for (const text::LineRange& line : lines) {
    EXPECT_EQ(line.start % 3, 0u);
    EXPECT_EQ(line.end % 3, 0u);
    EXPECT_LE(line.end - line.start, 80u / 2 * 3);
  }
}

}  // namespace
}  // namespace scrivly
