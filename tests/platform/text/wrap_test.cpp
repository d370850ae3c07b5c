#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <linebreak.h>

#include "platform/text/width.h"
#include "platform/text/wrap.h"

namespace scrivly::text {
namespace {

std::vector<std::string> wrapped(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  for (const LineRange& line : wrap_lines(text, width)) lines.emplace_back(text.substr(line.start, line.end - line.start));
  return lines;
}

struct WrapCase {
  const char* name;
  std::string text;
  std::size_t width;
  std::vector<std::string> lines;
};

TEST(Wrap, Table) {
  const std::vector<WrapCase> cases = {
      {"chinese breaks between characters", "第一章出发了", 6, {"第一章", "出发了"}},
      {"odd width leaves a column free", "第一章出发了", 5, {"第一", "章出", "发了"}},
      {"chinese punctuation stays with its character", "他说，好。", 6, {"他说，", "好。"}},
      {"mixed chinese and ascii", "我读Rust书", 6, {"我读", "Rust书"}},
      {"spaces at a break are dropped", "hello world", 5, {"hello", "world"}},
      {"hyphenated word breaks after its hyphen", "well-known fact", 6, {"well-", "known", "fact"}},
      {"word longer than the width is broken", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
      {"long word after a short one", "a abcdefgh", 4, {"a", "abcd", "efgh"}},
      {"wide cluster wider than the width stands alone", "第一", 1, {"第", "一"}},
      {"trailing spaces removed", "abc   ", 10, {"abc"}},
      {"trailing spaces of a long line removed", "aaaa bbbb   ", 6, {"aaaa", "bbbb"}},
      {"leading spaces of a paragraph kept", "  ab cd", 10, {"  ab cd"}},
      {"full-width indent kept", "　　正文", 20, {"　　正文"}},
      {"line feeds end lines", "ab\n\ncd", 10, {"ab", "", "cd"}},
      {"empty text", "", 10, {""}},
      {"optimal fit evens out the gaps", "aaa bb cc ddddd", 6, {"aaa", "bb cc", "ddddd"}},
      {"width zero counts as one", "ab", 0, {"a", "b"}},
  };
  for (const WrapCase& c : cases) EXPECT_EQ(wrapped(c.text, c.width), c.lines) << c.name;
}

TEST(Wrap, FillJoinsTheLines) {
  EXPECT_EQ(fill("aaa bb cc ddddd", 6), "aaa\nbb cc\nddddd");
  EXPECT_EQ(fill("short  ", 80), "short");
}

std::string without_spaces_and_feeds(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ' ' && c != '\n') out.push_back(c);
  return out;
}

// At every width from 1 to 80, mixed text keeps all its characters in order and no line is wider
// than the width (a cluster wider than the width alone on its line).
TEST(Wrap, EveryWidthKeepsTheTextAndTheWidth) {
  const std::string text =
      "　　第一章 出发\n他说：“We’re going to the well-known place, 好吗？”我点点头。"
      "Supercalifragilisticexpialidocious是一个很长的词。  \n\n最后一行";
  for (std::size_t width = 1; width <= 80; ++width) {
    const std::vector<std::string> lines = wrapped(text, width);
    std::string joined;
    for (const std::string& line : lines) {
      joined += line;
      const std::size_t columns = display_width(line);
      EXPECT_TRUE(columns <= width || (width == 1 && columns == 2)) << "width " << width << ": " << line;
      EXPECT_FALSE(line.ends_with(" ")) << "width " << width << ": " << line;
    }
    EXPECT_EQ(without_spaces_and_feeds(joined), without_spaces_and_feeds(text)) << "width " << width;
  }
}

// The breaker against a plain search over every start for every end, with the same costs
// written out: a line costs 1000, plus its gap squared unless it is the last (whose only cost is
// 25 when narrower than a quarter of the width), plus 2500 a column for a lone word too wide;
// equal totals keep the earliest start. Word widths are drawn from a fixed seed, with spaces,
// words of no width and words wider than the width among them.
TEST(Wrap, OptimalFitMatchesAPlainSearch) {
  auto plain_search = [](const std::vector<detail::Word>& words, std::size_t width) {
    const std::size_t n = words.size();
    const auto target = static_cast<std::int64_t>(width);
    std::vector<std::int64_t> cost(n + 1, std::numeric_limits<std::int64_t>::max());
    std::vector<std::size_t> from(n + 1, 0);
    cost[0] = 0;
    for (std::size_t j = 1; j <= n; ++j) {
      for (std::size_t i = 0; i < j; ++i) {
        std::int64_t columns = 0;
        for (std::size_t k = i; k < j; ++k) columns += static_cast<std::int64_t>(words[k].width + (k + 1 < j ? words[k].space_width : 0));
        std::int64_t line = 1000;
        if (columns > target) {
          if (i + 1 != j) continue;
          line += (columns - target) * 2500;
        } else if (j == n) {
          line += columns * 4 < target ? 25 : 0;
        } else {
          line += (target - columns) * (target - columns);
        }
        if (cost[i] + line < cost[j]) {
          cost[j] = cost[i] + line;
          from[j] = i;
        }
      }
    }
    std::vector<LineRange> lines;
    for (std::size_t j = n; j > 0; j = from[j]) lines.insert(lines.begin(), LineRange{words[from[j]].start, words[j - 1].end});
    return lines;
  };
  std::mt19937 random(20261227);
  detail::ParagraphBreaker breaker;  // one for every round: nothing is left from the last one
  for (int round = 0; round < 400; ++round) {
    const std::size_t width = 1 + random() % 30;
    std::vector<detail::Word> words(1 + random() % 60);
    for (std::size_t k = 0; k < words.size(); ++k) {
      const std::size_t pick = random() % 10;
      words[k] = {k, k + 1, pick == 0 ? 0 : pick == 1 ? width + random() % 5 : 1 + random() % 4, k + 1, random() % 3 == 0 ? 1u : 0u};
    }
    std::vector<LineRange> lines;
    breaker.run(words, width, lines);
    ASSERT_EQ(lines, plain_search(words, width)) << "round " << round << ", width " << width;
  }
}

std::vector<char> library_breaks(std::string_view text) {
  std::vector<char> whole(text.size());
  detail::library_line_breaks(text, whole.data());
  return whole;
}

// A long text pieced together at random from fragments that meet each other in every order.
std::string mixed_text(std::uint32_t seed, std::size_t fragments) {
  static const std::vector<std::string> pool = {
      "他", "抬头", "，", "。", "、", "！", "？", "“", "”", "‘", "’", "（", "）", "【", "】", "《", "》", "：",
      "；", "……", "——", " ", "  ", "\n", "\r\n", "\t", "　", "the", "old", "words", "A", "z", "9", "100",
      "3.14", "$", "%", "-", "/", "'", "\"", "(", ")", "[", ".", ",", "!", "?", "\u0301", "\u200d", "\u00a0",
      "\u200b", "😀", "👍🏽", "🇨🇳", "ｶﾀｶﾅ", "かな", "ー", "한국어", "１２３", "ａｂ", "ㄅ", "〇", "々", "㐀",
      "\u3000", "é", "ß", "א", "ก", "\u2060", "\u00ad", "\u2014", "\u2026"};
  std::mt19937 random(seed);
  std::string text;
  for (std::size_t i = 0; i < fragments; ++i) text += pool[random() % pool.size()];
  return text;
}

// The fast path's breaks, and the wrap built on them, are the library's for the whole text.
TEST(Wrap, BreakOpportunitiesMatchTheLibraryOnTheWholeText) {
  std::vector<std::string> texts = {
      "第一章出发了",
      "他说：“我们走吧。”然后他们就出发了，一路向北（北方）走去……",
      "中文English混合123个数字，3.14与１２３，还有😀表情和ｶﾀｶﾅ、かな、한국어。",
      "“引号”中间‘单引号’【括号】《书名》——破折号~波浪号",
      "字\u0301组合 字\u200d字 字\u00a0字 word-word 字-字 $100元 100%的 #标签",
      "　　首行缩进的段落。\n第二行\r\n第三行\t制表",
      "一二三四五六七八九十",
      "the old words 一遍又一遍，心中 默念！再说？ 好。",
      "( abc“ 字” 好，  ；字 ！ 1，%  1。$ 2 . 5 a  -b 字 \u0301x",
      "  leading spaces 字",
      "12，%字a1字1a ab, cd. 字。“字”",
      "a",
      " ",
      "",
  };
  for (std::uint32_t seed = 1; seed <= 40; ++seed) texts.push_back(mixed_text(seed, 200));
  texts.push_back(mixed_text(99, 100000));
  for (const std::string& text : texts) {
    const std::vector<char> whole = library_breaks(text);
    ASSERT_EQ(detail::line_break_opportunities(text), whole) << text.substr(0, 400);
    for (const std::size_t width : {1u, 7u, 80u}) {
      ASSERT_EQ(wrap_lines(text, width), detail::wrap_lines_at(text, width, whole.data())) << text.substr(0, 400);
    }
  }
}

// Bytes that are not valid UTF-8 are left to the library as a whole.
TEST(Wrap, BreakOpportunitiesOfInvalidBytesAreTheLibrarys) {
  const std::vector<std::string> texts = {"字\xE4" "a字", "ab\xFF" "cd", "字\xE4\xB8", "\xC0\x80字字", "字\xED\xA0\x80字",
                                          "a\xF0\x9F\x98"};
  for (const std::string& text : texts) EXPECT_EQ(detail::line_break_opportunities(text), library_breaks(text)) << text;
}

// Flags (pairs of regional indicators) are not broken inside, and may be broken between.
TEST(Wrap, FlagsStayWhole) {
  const std::string flags = "\U0001F1E8\U0001F1F3\U0001F1EF\U0001F1F5\U0001F1E8";
  for (const std::string& text : {flags, "字" + flags + "字"}) {
    const std::size_t first = text.find('\xF0');
    const std::vector<char> breaks = detail::line_break_opportunities(text);
    EXPECT_EQ(breaks[first + 3], LINEBREAK_NOBREAK) << text;
    EXPECT_EQ(breaks[first + 7], LINEBREAK_ALLOWBREAK) << text;
    EXPECT_EQ(breaks[first + 11], LINEBREAK_NOBREAK) << text;
    EXPECT_EQ(breaks[first + 15], LINEBREAK_ALLOWBREAK) << text;
  }
}

}  // namespace
}  // namespace scrivly::text
