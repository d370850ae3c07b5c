/*
 * Draws paragraphs into fresh buffers and compares the resulting rows, covering wrapping,
 * alignment, scrolling, styles and borders. Widths are display columns, not characters: a Chinese
 * character takes two, which decides where lines break and what a scroll edge cuts. The row count
 * for a given width is checked separately from drawing.
 */
#include "platform/widgets/paragraph.h"

#include <gtest/gtest.h>

#include "platform/widgets/reflow.h"
#include "widget_test_support.h"

namespace scrivly::widgets {
namespace {

// Rows come back padded with spaces to the full width, so expected strings need their trailing
// blanks.
Rows draw(const Paragraph& p, std::uint16_t width, std::uint16_t height) {
  Buffer b(Rect{0, 0, width, height});
  p.draw(b.area(), b);
  return rows_of(b);
}

struct WrapCase {
  const char* name;
  const char* text;
  std::uint16_t width;
  bool trim;
  // The number of expected rows also sets the height of the buffer. A blank last row therefore
  // shows that the text ended earlier.
  Rows rows;
};

TEST(ParagraphWrap, WrapsAtBlanksAndBreaksLongWords) {
  const WrapCase cases[] = {
      {"fits", "ab cd", 6, true, {"ab cd ", "      "}},
      {"breaks at blank", "ab cd ef", 5, true, {"ab cd", "ef   "}},
      {"blank at break dropped", "abcd  ef", 4, true, {"abcd", "ef  "}},
      {"leading blanks trimmed", "   ab", 4, true, {"ab  ", "    "}},
      {"leading blanks kept", "  ab cd", 4, false, {"  ab", "cd  "}},
      {"long word broken", "abcdefghij", 4, true, {"abcd", "efgh", "ij  "}},
      {"long word after short", "a bcdefgh", 4, true, {"a   ", "bcde", "fgh "}},
      {"chinese run broken by columns", "一二三四五", 4, true, {"一二", "三四", "五  "}},
      {"wide char never split", "a一二", 4, true, {"a一 ", "二  "}},
      {"ideographic space breaks", "一\xE3\x80\x80二", 2, true, {"一", "二"}},
  };
  for (const WrapCase& c : cases) {
    Paragraph p(Text::raw(c.text));
    p.wrap(Wrap{c.trim});
    // A wide character that does not fit moves down whole: "a一二" in 4 columns uses 1 + 2, leaves
    // one blank and puts 二 on the next row.
    EXPECT_EQ(draw(p, c.width, static_cast<std::uint16_t>(c.rows.size())), c.rows) << c.name;
  }
}

TEST(ParagraphWrap, LineCountMatchesRows) {
  Paragraph p(Text::raw("终端小说阅读器 (Terminal reader for novel)\n\nend"));
  p.wrap(Wrap{});
  EXPECT_EQ(p.line_count(100), 3u);
  // The seven Chinese characters fill the 14 columns exactly. "(Terminal reader" would need 16, so
  // it breaks after the first word.
  EXPECT_EQ(p.line_count(14), 6u);  // 终端小说阅读器 / (Terminal / reader for / novel) / "" / end
  EXPECT_EQ(p.line_count(0), 0u);
  p.block(Block::bordered());
  // The border takes one column on each side and adds two rows: 16 - 2 = 14 columns give 6 rows,
  // plus 2.
  EXPECT_EQ(p.line_count(16), 8u);
  // Without wrapping, the width does not change the count of lines.
  EXPECT_EQ(Paragraph(Text::raw("a\nb")).line_count(1), 2u);
}

TEST(ParagraphDraw, AlignsLines) {
  Text text;
  text.lines.push_back(Line("ab"));
  // A line's own alignment wins over the one set on the paragraph.
  text.lines.push_back(Line("cd").aligned(Alignment::Right));
  Paragraph p(text);
  p.alignment(Alignment::Center);
  EXPECT_EQ(draw(p, 6, 2), (Rows{"  ab  ", "    cd"}));
}

TEST(ParagraphDraw, CutsWithoutWrapAndScrolls) {
  Paragraph p(Text::raw("line0 long\nline1\n中文字"));
  EXPECT_EQ(draw(p, 5, 2), (Rows{"line0", "line1"}));
  // Rows come first, then columns. Skipping one column halves 中, and its remaining column is drawn
  // blank so that the later characters keep their places.
  p.scroll(1, 1);
  EXPECT_EQ(draw(p, 5, 2), (Rows{"ine1 ", " 文字"}));  // 中 is cut by the scroll edge
}

TEST(ParagraphDraw, ScrollsWrappedRows) {
  Paragraph p(Text::raw("aa bb cc dd"));
  // With wrapping on, the scroll counts wrapped rows, not lines of the source text.
  p.wrap(Wrap{}).scroll(2, 0);
  EXPECT_EQ(draw(p, 2, 2), (Rows{"cc", "dd"}));
}

TEST(ParagraphDraw, StylesAndBlock) {
  Text text(Line({Span("a", Style{}.with_fg(Color::Red)), Span("b")}));
  Paragraph p(text);
  p.block(Block::bordered()).style(Style{}.with_bg(Color::Blue));
  Buffer b(Rect{0, 0, 4, 3});
  p.draw(b.area(), b);
  EXPECT_EQ(rows_of(b), (Rows{"┌──┐", "│ab│", "└──┘"}));
  EXPECT_EQ(b.at(1, 1).fg, Color::Red);
  EXPECT_EQ(b.at(2, 1).fg, Color::Reset);
  // The paragraph's style reaches the border cells as well as the text.
  EXPECT_EQ(b.at(0, 0).bg, Color::Blue);
}

}  // namespace
}  // namespace scrivly::widgets
