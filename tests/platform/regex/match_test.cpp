/*
 * Checks which text a pattern matches, how groups are reported and which patterns are refused.
 * Most cases are tables: one helper turns compiling and searching into a single string, so a
 * match, no match and a compile error are all compared in the same way. The remaining tests call
 * find, captures and is_match directly where offsets, groups or the text before the start matter.
 * Boundaries and character classes follow Unicode, so Chinese text and full-width digits appear
 * throughout.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/regex/regex.h"

namespace scrivly::regex {
namespace {

// The first match as text, "<none>" without one, or "error: " and the error's display text.
std::string first_match(std::string_view pattern, std::string_view text) {
  auto re = Regex::compile(pattern);
  if (!re.ok()) return "error: " + re.error().display();
  auto span = re->find(text);
  // Kept apart from an empty match, which returns "" as the empty pattern does on "abc".
  if (!span) return "<none>";
  // The span is in bytes, which fits substr even when the text is Chinese.
  return std::string(text.substr(span->start, span->size()));
}

struct MatchCase {
  const char* pattern;
  const char* text;
  const char* expected;
};

class FirstMatch : public ::testing::TestWithParam<MatchCase> {};

// Leftmost comes before order: the earliest starting point wins, and at that point the first
// alternative that leads to a match, not the longest one.
TEST_P(FirstMatch, IsTheLeftmostFirstMatch) {
  EXPECT_EQ(first_match(GetParam().pattern, GetParam().text), GetParam().expected)
      << GetParam().pattern << " over " << GetParam().text;
}

// The + in "第.+章" needs at least one character between the two, so "第章" does not match, and
// neither does a text with a line break in between. The greedy form runs to the last possible 章,
// while lazy forms such as "<.+?>" stop at the first end they find.
INSTANTIATE_TEST_SUITE_P(
    Semantics, FirstMatch,
    ::testing::Values(MatchCase{"a|ab", "ab", "a"},                 // first alternative wins
                      MatchCase{"a+?", "aaa", "a"},                  // lazy repetition
                      MatchCase{"<.+?>", "<b>x</b>", "<b>"},
                      MatchCase{"a.c", "a\nc abc", "abc"},          // dot stops at a line break
                      MatchCase{"\\{\\{(.+?)\\}\\}", "/s?q={{key}}&p={{page}}", "{{key}}"},
                      MatchCase{"^@json:|^\\$", "$.data", "$"},
                      MatchCase{"", "abc", ""},
                      MatchCase{"第.+章", "正文 第三百章 大结局", "第三百章"},
                      MatchCase{"第.+章", "第章", "<none>"},
                      MatchCase{"第.+章", "第一\n章", "<none>"},
                      MatchCase{"<!--[\\w\\W\\r\\n]*?-->", "a<!-- x\ny -->b<!--z-->", "<!-- x\ny -->"},
                      MatchCase{"</?(?:div|p|br|hr|h\\d|article|b|dd|dl|html)[^>]*>", "<span><pre>", "<pre>"}));

INSTANTIATE_TEST_SUITE_P(
    UnicodeClasses, FirstMatch,
    ::testing::Values(MatchCase{"\\d+", "第１２３章", "１２３"},        // full-width digits are Nd
                      MatchCase{"\\d+", "十二", "<none>"},                // ideographic numerals are not
                      MatchCase{"\\w+", "  中文abc_1，x", "中文abc_1"},
                      MatchCase{"\\W+", "中文，。 x", "，。 "},
                      MatchCase{"\\s+", "a\u3000\u00a0\tb", "\u3000\u00a0\t"},
                      MatchCase{"\\S+", "\u3000词语\u3000", "词语"},
                      MatchCase{"\\D+", "１２abc３", "abc"},
                      MatchCase{"[\\d,]+", "x１,２y", "１,２"},
                      MatchCase{"[^\\w]+", "字，。字", "，。"},
                      MatchCase{"[^\\W\\d]+", "12中文ab3", "中文ab"},
                      MatchCase{"[\\s\\S]+", "任意\n文本", "任意\n文本"},
                      MatchCase{"[\\u4E00-\\u9FFF]+", "ab汉字cd", "汉字"},
                      MatchCase{"\\u{6C49}\\U00005B57", "汉字", "汉字"},
                      MatchCase{"([\\u0000-\\u00FF]+)+", "中ab c中", "ab c"},
                      MatchCase{"\\w+|\\W+", "word, more", "word"},
                      MatchCase{"\\d+(\\.\\d+)?", "价格12.50元", "12.50"},
                      MatchCase{"[。！？!?]", "一句话！二", "！"},
                      MatchCase{"(?i)ABC", "xabc", "abc"}));

// Chinese characters are word characters, so in "学中文，中文" the first 中文 follows 学 without a boundary
// and the second one matches. The start and end of the text act as non-word neighbours: "\B，"
// matches at once in "，，", but "\B语" must skip the 语 that opens "语词语".
INSTANTIATE_TEST_SUITE_P(
    WordBoundaries, FirstMatch,
    ::testing::Values(MatchCase{"\\bfoo\\b", "afoo foo", "foo"},
                      MatchCase{"\\bfoo\\b", "foo", "foo"},
                      MatchCase{"\\bfoo\\b", "foobar", "<none>"},
                      MatchCase{"\\b中文\\b", "学中文，中文", "中文"},
                      MatchCase{"\\b中文", "学中文 中文", "中文"},
                      MatchCase{"\\b\\w+", "，，词语", "词语"},
                      MatchCase{"\\w+\\b", "词语，", "词语"},
                      MatchCase{"\\B语", "语词语", "语"},
                      MatchCase{"\\Bb", "b ab", "b"},
                      MatchCase{"a\\bb", "ab", "<none>"},
                      MatchCase{"a\\b b", "a b", "a b"},
                      MatchCase{"a\\Bb", "ab", "ab"},
                      MatchCase{"中\\b，", "中，", "中，"},
                      MatchCase{"\\B，", "，，", "，"},
                      MatchCase{"(?i)\\bAB", "cab ab", "ab"},
                      MatchCase{"\\d+\\b", "12ab 34", "34"}));

TEST(FirstMatch, EdgeBoundaryReportsOnlyTheMatchedText) {
  auto re = Regex::compile("\\b(\\w+)\\b");
  ASSERT_TRUE(re.ok()) << re.error().display();
  // The commas on both sides decide the boundaries but must not appear in the match or move the
  // group.
  auto c = re->captures("，词语，");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->text(), "词语");
  // Group 0, the whole match, is counted along with the one in parentheses.
  EXPECT_EQ(c->size(), 2u);
  EXPECT_EQ(*c->get(1), "词语");
  EXPECT_EQ(re->group_count(), 2u);
}

TEST(FirstMatch, BoundaryBeforeTheFirstCharacterUsesTheTextBeforeTheOffset) {
  auto re = Regex::compile("\\b词");
  ASSERT_TRUE(re.ok());
  std::string text = "词词 词";
  EXPECT_EQ(re->find(text, 0), (Span{0, 3}));
  // The search starts at 3, yet the character before it still counts. If the offset were treated
  // as the start of the text, this would give {3, 6}.
  EXPECT_EQ(re->find(text, 3), (Span{7, 10}));  // the 词 at 3 follows a word character
  auto spaced = Regex::compile("\\B ");
  ASSERT_TRUE(spaced.ok());
  EXPECT_EQ(spaced->find("  x", 0), (Span{0, 1}));  // the text's start counts as a non-word character
  EXPECT_EQ(spaced->find("  x", 1), (Span{1, 2}));
  // At 1 the space follows "a", which is a boundary, so \B fails there and holds at 2 between the
  // two spaces.
  EXPECT_EQ(spaced->find("a  x", 1), (Span{2, 3}));
}

TEST(Find, StartsAtTheOffsetAndKeepsTheContextBeforeIt) {
  auto re = Regex::compile("^a|b");
  ASSERT_TRUE(re.ok());
  EXPECT_EQ(re->find("aab", 0), (Span{0, 1}));
  // The "a" at 1 is passed over and the other alternative finds the "b" at 2.
  EXPECT_EQ(re->find("aab", 1), (Span{2, 3}));  // ^ does not match at the offset
  EXPECT_EQ(re->find("aab", 3), std::nullopt);
  // An offset past the end is an ordinary miss, not an error.
  EXPECT_EQ(re->find("aab", 4), std::nullopt);  // beyond the end
  auto empty = Regex::compile("");
  ASSERT_TRUE(empty.ok());
  // The end of the text is still a valid starting point for an empty match.
  EXPECT_EQ(empty->find("ab", 2), (Span{2, 2}));
}

TEST(IsMatch, TestsForAnyMatch) {
  auto re = Regex::compile("^@css:");
  ASSERT_TRUE(re.ok());
  // The pattern need not cover the whole text; ^ ties it to the start, so the leading space in the
  // next case prevents a match.
  EXPECT_TRUE(re->is_match("@css:.a@text"));
  EXPECT_FALSE(re->is_match(" @css:.a"));
  auto boundary = Regex::compile("\\bx\\b");
  ASSERT_TRUE(boundary.ok());
  EXPECT_TRUE(boundary->is_match("中 x"));
  // 中 is a word character, so no boundary separates it from x.
  EXPECT_FALSE(boundary->is_match("中x"));
}

TEST(NamedGroups, BothSpellingsAreNamesAndNumbers) {
  auto re = Regex::compile("(?<year>\\d{4})-(?P<month>\\d\\d)(x)?");
  ASSERT_TRUE(re.ok()) << re.error().display();
  // Three groups plus the whole match, whether or not they have names.
  EXPECT_EQ(re->group_count(), 4u);
  EXPECT_EQ(re->group_index("year"), 1u);
  EXPECT_EQ(re->group_index("month"), 2u);
  EXPECT_EQ(re->group_index("day"), std::nullopt);
  auto c = re->captures("on 2024-05!");
  ASSERT_TRUE(c);
  EXPECT_EQ(*c->name("year"), "2024");
  EXPECT_EQ(*c->get(2), "05");
  // The two empty results have different causes, but a caller sees the same value for both.
  EXPECT_EQ(c->get(3), std::nullopt);  // took no part
  EXPECT_EQ(c->get(4), std::nullopt);  // no such group
  EXPECT_EQ(c->span_of(1), (Span{3, 7}));
}

struct RefusedCase {
  const char* pattern;
  const char* display;
};

class Refused : public ::testing::TestWithParam<RefusedCase> {};

// Refusal happens when compiling, so an unsupported pattern never reaches a search. The whole
// display text is compared.
TEST_P(Refused, FailsToCompileWithAClearMessage) {
  auto re = Regex::compile(GetParam().pattern);
  ASSERT_FALSE(re.ok()) << GetParam().pattern;
  EXPECT_EQ(re.error().display(), GetParam().display);
}

// Shared by the boundary cases at the end of the table below. Next to the boundary the pattern has
// to fix what kind of character stands there, or the boundary has to be at the pattern's edge.
const char* const kBoundaryRefusal =
    "regex parse error: a Unicode word boundary (\\b or \\B) must stand between characters whose word class is "
    "known (a literal character, \\w, \\d, \\W or \\s), or at the start or end of a pattern without a top-level |";

// The boundary cases each break that rule differently: "\bx|y" has a top-level alternative, "."
// may be a word character or not, "a*" may match nothing, "(\bx)" puts the boundary inside a
// group, and a bare "\b" has no neighbour at all. By contrast, "\b(\w+)\b" compiles, with its
// boundaries outside the group.
INSTANTIATE_TEST_SUITE_P(
    Patterns, Refused,
    ::testing::Values(RefusedCase{"(a)\\1", "regex parse error: backreferences are not supported"},
                      RefusedCase{"(?<n>a)\\k<n>", "regex parse error: backreferences are not supported"},
                      RefusedCase{"(?P<n>a)(?P=n)", "regex parse error: backreferences are not supported"},
                      RefusedCase{"a(?=b)", "regex parse error: look-around, including look-ahead and look-behind, is not supported"},
                      RefusedCase{"a(?!b)", "regex parse error: look-around, including look-ahead and look-behind, is not supported"},
                      RefusedCase{"(?<=a)b", "regex parse error: look-around, including look-ahead and look-behind, is not supported"},
                      RefusedCase{"(?<!a)b", "regex parse error: look-around, including look-ahead and look-behind, is not supported"},
                      RefusedCase{"(a", "regex parse error: missing ): (a"},
                      RefusedCase{"a)", "regex parse error: unexpected ): a)"},
                      RefusedCase{"[a", "regex parse error: missing ]: [a"},
                      RefusedCase{"a**", "regex parse error: bad repetition operator: **"},
                      RefusedCase{"\\", "regex parse error: trailing \\"},
                      RefusedCase{"a\\C", "regex parse error: \\C (any single byte) is not supported"},
                      RefusedCase{"\\u12", "regex parse error: incomplete Unicode escape"},
                      RefusedCase{"\\bx|y", kBoundaryRefusal},
                      RefusedCase{".\\b", kBoundaryRefusal},
                      RefusedCase{"\\ba*", kBoundaryRefusal},
                      RefusedCase{"(\\bx)", kBoundaryRefusal},
                      RefusedCase{"\\b", kBoundaryRefusal}));

TEST(RegexErrorText, DebugFormNamesTheKind) {
  auto re = Regex::compile("(a");
  ASSERT_FALSE(re.ok());
  EXPECT_EQ(re.error().kind(), RegexErrorKind::Syntax);
  // The message leaves out the "regex parse error: " that the display text puts in front.
  EXPECT_EQ(re.error().message(), "missing ): (a");
  EXPECT_EQ(re.error().debug(), "Syntax(\"missing ): (a\")");
}

TEST(RegexCopies, ShareTheCompiledProgram) {
  auto re = Regex::compile("(?<w>\\w+)");
  ASSERT_TRUE(re.ok());
  // The copy must answer for the pattern text and the group names as the first one does.
  Regex copy = *re;
  EXPECT_EQ(copy.pattern(), "(?<w>\\w+)");
  EXPECT_EQ(*copy.captures("，词")->name("w"), "词");
}

}  // namespace
}  // namespace scrivly::regex
