/*
 * Tests how chapter text becomes styled lines: it is wrapped to a width, and the words of an
 * optional segment are highlighted wherever the wrapping puts them. The results are turned into
 * plain strings with brackets around highlighted spans, so that text and highlight are compared
 * together. A last test covers the replacement of control characters before display.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "novel/reading/content_lines.h"

namespace scrivly {
namespace {

const widgets::Style kHighlight = widgets::Style().with_fg(widgets::Color::Green);

// Each line as its spans, a highlighted span in [brackets].
std::vector<std::string> shown(const std::vector<widgets::Line>& lines) {
  // A span counts as highlighted when its whole style equals kHighlight; a span with any other
  // style is added without a mark.
  std::vector<std::string> out;
  for (const widgets::Line& line : lines) {
    std::string row;
    for (const widgets::Span& span : line.spans) {
      row += span.style == kHighlight ? "[" + span.content + "]" : span.content;
    }
    out.push_back(row);
  }
  return out;
}

struct LinesCase {
  const char* name;
  std::string text;
  std::optional<TextSegment> segment;
  std::size_t width;
  std::vector<std::string> lines;
};

TEST(ContentLines, Table) {
  // Segment offsets are bytes. The first line takes 17 with its line feed, so 他说。 occurs at 17 and
  // at 38. A search from 33 skips the first, and the highlight runs over the full words, 38 to 47,
  // although that segment gives 42 as its end.
  const std::string text = "第一章 出发\n他说。他走了。他说。";
  const std::vector<LinesCase> cases = {
      {"plain lines", text, std::nullopt, 10, {"第一章", "出发", "他说。他走", "了。他说。"}},
      {"segment at the start", text, TextSegment{"第一章", 0, 9}, 20, {"[第一章] 出发", "他说。他走了。他说。"}},
      {"only the occurrence at or after start", text, TextSegment{"他说。", 33, 42}, 20,
       {"第一章 出发", "他说。他走了。[他说。]"}},
      {"a segment across wrapped lines", text, TextSegment{"他说。他走了。", 17, 38}, 6,
       {"第一章", "出发", "[他说。]", "[他走]", "[了。]他", "说。"}},
      {"a full stop inside the segment does not end it", "甲。乙。丙", TextSegment{"甲。乙。", 0, 12}, 20,
       {"[甲。乙。]丙"}},
      {"words not found after start", text, TextSegment{"第一章", 3, 12}, 20, {"第一章 出发", "他说。他走了。他说。"}},
      {"start past the end of the text", text, TextSegment{"他说。", 500, 509}, 20,
       {"第一章 出发", "他说。他走了。他说。"}},
      {"empty text has no lines", "", TextSegment{"a", 0, 1}, 20, {}},
      {"no empty line after a final line feed", "a\n", std::nullopt, 20, {"a"}},
      {"width 0 has no lines", "abc", std::nullopt, 0, {}},
  };
  for (const LinesCase& c : cases) {
    EXPECT_EQ(shown(build_content_lines(c.text, c.segment, c.width, kHighlight)), c.lines) << c.name;
  }
}

TEST(ContentLines, HighlightKeepsTheWrapping) {
  const std::string text = "他说：“我们走吧。”然后他们就出发了，一路向北走去。";
  for (std::size_t width = 1; width <= 30; ++width) {
    std::vector<std::string> plain = shown(build_content_lines(text, std::nullopt, width, kHighlight));
    std::vector<std::string> lit = shown(build_content_lines(text, TextSegment{"然后他们就出发了", 0, 0}, width, kHighlight));
    // The sample text has no square brackets of its own, so erasing them removes just the marks
    // that shown() added.
    for (std::string& line : lit) {
      std::erase(line, '[');
      std::erase(line, ']');
    }
    EXPECT_EQ(lit, plain) << width;
  }
}

TEST(ChapterDisplayText, ControlCharactersAreReplaced) {
  // A carriage return before a line feed is dropped, and a tab becomes four spaces. The escape
  // character and the lone carriage return each become U+FFFD, while the [31m after the escape
  // stays as text.
  EXPECT_EQ(chapter_display_text("a\r\nb\tc\x1b[31m\r"), "a\nb    c\uFFFD[31m\uFFFD");
  EXPECT_EQ(chapter_display_text("第一章\n"), "第一章\n");
}

}  // namespace
}  // namespace scrivly
