/*
 * Builds text from raw strings and checks how it is split into lines, measured and sanitized.
 * Widths are display columns, so tabs and control characters must be replaced before measuring for
 * the width to match what is drawn.
 */
#include "platform/widgets/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scrivly::widgets {
namespace {

// Joins the spans of each line, so the comparison ignores how a line is divided into spans.
std::vector<std::string> contents(const Text& t) {
  std::vector<std::string> out;
  for (const Line& l : t.lines) {
    std::string s;
    for (const Span& span : l.spans) s += span.content;
    out.push_back(s);
  }
  return out;
}

TEST(TextRaw, SplitsAtLineFeeds) {
  // A line feed ends a line and does not open another, so "a\n" is one line and "\n" is one empty
  // line, while empty text has none. A carriage return before the line feed is dropped.
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\n\nb", {"a", "", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"\n", {""}},
  };
  for (const auto& [text, lines] : cases) EXPECT_EQ(contents(Text::raw(text)), lines) << text;
}

TEST(TextWidth, MeasuresDisplayColumns) {
  Line line({Span("ab"), Span("中文")});
  EXPECT_EQ(line.width(), 6u);
  Text text({line, Line("x")});
  // The width of a text is that of its widest line.
  EXPECT_EQ(text.width(), 6u);
  EXPECT_EQ(text.height(), 2u);
}

// Stored text is drawn as it is measured: a tab as four spaces, an escape as U+FFFD, never as
// a control sequence.
TEST(TextSanitizing, ControlCharactersAreReplacedWhereTextIsMade) {
  const Text text = Text::raw("第一章\t开始\n\x1b]0;title\a");
  EXPECT_EQ(contents(text), (std::vector<std::string>{"第一章    开始", "\xEF\xBF\xBD]0;title\xEF\xBF\xBD"}));
  // Three characters, four spaces and two characters: 6 + 4 + 4 = 14 columns.
  EXPECT_EQ(text.lines[0].width(), 14u);
  EXPECT_EQ(Span(std::string("a\x0b")).content, "a\xEF\xBF\xBD");
  EXPECT_EQ(Line("\t").width(), 4u);
}

}  // namespace
}  // namespace scrivly::widgets
