/*
 * Checks what happens after a first match: walking through further matches, replacing them with
 * expanded group references, and the limits on both. Offsets are bytes, so multi-byte characters
 * show whether the iteration stays on character boundaries. Replacement goes through the same
 * patterns with a cap on the output size, tested on both sides of the limit. The last tests cover
 * escaping a text into a pattern and patterns that would be very slow in a backtracking engine.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/regex/regex.h"

namespace scrivly::regex {
namespace {

// Gives the tests a ready pattern and records a failure naming the pattern when it does not
// compile.
Regex compiled(std::string_view pattern) {
  auto re = Regex::compile(pattern);
  EXPECT_TRUE(re.ok()) << pattern << ": " << (re.ok() ? "" : re.error().display());
  return std::move(re).value();
}

// Turns the spans into one string such as "(0,0)(1,4)", so a failed comparison shows the whole
// list at once. The end is exclusive.
std::string spans_text(const std::vector<Span>& spans) {
  std::string out;
  for (const Span& s : spans) {
    out.append("(").append(std::to_string(s.start)).append(",").append(std::to_string(s.end)).append(")");
  }
  return out;
}

TEST(Iteration, SkipsAnEmptyMatchRightAfterThePreviousMatch) {
  struct Case {
    const char* pattern;
    const char* text;
    const char* spans;
  };
  // In "baaac", a* matches emptily at 0, then takes 1 to 4. The empty match at 4 touches the
  // previous one and is dropped, so the next is at 5. With "@css:|@json:|^" the ^ comes last and
  // gives a match at 0 only when no prefix stands there.
  const Case cases[] = {
      {"a*", "baaac", "(0,0)(1,4)(5,5)"},
      {"", "ab", "(0,0)(1,1)(2,2)"},
      {"", "中", "(0,0)(3,3)"},  // steps over a whole character
      {"x*", "", "(0,0)"},
      {"a|", "aba", "(0,1)(2,3)"},
      {"\\d", "1２3", "(0,1)(1,4)(4,5)"},
      {"@css:|@json:|^", "@css:a@json:b", "(0,5)(6,12)"},
      {"@css:|@json:|^", "$.a@css:p", "(0,0)(3,8)"},
      {"\\b词", "词词 词", "(0,3)(7,10)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(spans_text(compiled(c.pattern).find_all(c.text)), c.spans) << c.pattern << " over " << c.text;
  }
}

TEST(Iteration, GivesTheGroupsOfEachMatch) {
  // Both groups are lazy, so the first ends at the first colon and the second at the first closing
  // brace; spaces are kept.
  Regex re = compiled("@put:\\{(.+?):(.+?)\\}");
  std::string rule = "@put:{ a : x }y@put:{b:z}";
  CaptureIter it = re.captures_iter(rule);
  auto first = it.next();
  ASSERT_TRUE(first);
  EXPECT_EQ(*first->get(1), " a ");
  EXPECT_EQ(*first->get(2), " x ");
  auto second = it.next();
  ASSERT_TRUE(second);
  EXPECT_EQ(*second->get(1), "b");
  EXPECT_EQ(second->start(), 15u);
  EXPECT_FALSE(it.next());
  // A finished iterator stays finished when asked again.
  EXPECT_FALSE(it.next());
}

struct ReplaceCase {
  const char* pattern;
  const char* text;
  const char* replacement;
  const char* expected;
};

class ReplaceAll : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceAll, ExpandsGroupReferences) {
  auto out = compiled(GetParam().pattern).replace_all(GetParam().text, GetParam().replacement);
  ASSERT_TRUE(out.ok()) << out.error().display();
  EXPECT_EQ(*out, GetParam().expected) << GetParam().replacement;
}

// A name after "$" runs as far as it can, so "$1x" asks for a group called "1x"; braces, as in
// "${2}x", mark where it ends. Unknown groups expand to nothing, which leaves only the bars of
// "$9|${x}|${}". "$$" gives one dollar sign, so "$$$1$$" on "5" reads as "$", group 1, "$".
INSTANTIATE_TEST_SUITE_P(
    Forms, ReplaceAll,
    ::testing::Values(ReplaceCase{"(\\w+)@(\\w+)", "a@b c@d", "$2@$1", "b@a d@c"},
                      ReplaceCase{"(\\w+)@(\\w+)", "a@b", "${2}x${1}", "bxa"},
                      ReplaceCase{"(\\w+)@(\\w+)", "a@b", "$1x", ""},  // the group named "1x" does not exist
                      ReplaceCase{"(?<user>\\w+)@(?<host>\\w+)", "a@b", "$host/${user}", "b/a"},
                      ReplaceCase{"(\\d+)", "5", "$$$1$$", "$5$"},
                      ReplaceCase{"(\\d+)", "5", "$9|${x}|${}", "||"},
                      ReplaceCase{"(\\d+)", "5", "$-$", "$-$"},      // "$" without a name stays
                      ReplaceCase{"(\\d+)", "5", "${1", "${1"},       // unclosed brace stays literal
                      ReplaceCase{"(a)|(b)", "ab", "[$1$2]", "[a][b]"},  // non-participating groups are empty
                      ReplaceCase{"广告.*", "正文广告词", "", "正文"},
                      ReplaceCase{"", "ab", "-", "-a-b-"},
                      ReplaceCase{"\\s+", "中 文\u3000字", "", "中文字"},
                      ReplaceCase{"(\\d+)", "x", "y", "x"}));

TEST(ReplaceN, StopsAfterTheLimit) {
  Regex re = compiled("a");
  EXPECT_EQ(*re.replace_n("aaaa", "b", 2), "bbaa");
  // A limit of 0 means no limit, not zero replacements.
  EXPECT_EQ(*re.replace_n("aaaa", "b", 0), "bbbb");
  EXPECT_EQ(*re.replace_n("aaaa", "b", 9), "bbbb");
}

TEST(ReplaceAll, OutputMayNotGrowPast32MiB) {
  Regex re = compiled("a");
  std::string text(1024, 'a');
  // 1024 matches of 32 KiB each give 33554432 bytes, which is exactly the limit and still allowed.
  // One more "a" goes over.
  const std::string replacement(32 * 1024, 'b');
  auto within = re.replace_all(text, replacement);  // exactly 32 MiB
  ASSERT_TRUE(within.ok());
  EXPECT_EQ(within->size(), kMaxReplacementOutput);
  auto beyond = re.replace_all(text + "a", replacement);
  ASSERT_FALSE(beyond.ok());
  EXPECT_EQ(beyond.error().kind(), RegexErrorKind::OutputTooLarge);
  EXPECT_EQ(beyond.error().display(), "replacement output exceeds 33554432 bytes");
  EXPECT_EQ(beyond.error().debug(), "OutputTooLarge(33554432)");
  // The empty pattern matches between every character: the growth counts, not the match count.
  auto between = compiled("").replace_all(std::string(1024, 'x'), replacement);
  // 1024 characters have 1025 empty matches around them, each inserting 32 KiB, which passes the
  // limit.
  EXPECT_FALSE(between.ok());
  // Group references count with their expanded size.
  auto expanded = compiled("(a+)").replace_all(std::string(1 << 20, 'a'), std::string(33, '$') + "1");
  ASSERT_TRUE(expanded.ok());  // 16 "$" and the group: 16 bytes + 1 MiB
  // The text is 17 MiB, below the limit, but the single match expands to twice that, 34 MiB.
  auto doubled = compiled("(a+)").replace_all(std::string(17 << 20, 'a'), "$1$1");
  ASSERT_FALSE(doubled.ok());
  EXPECT_EQ(doubled.error().kind(), RegexErrorKind::OutputTooLarge);
}

TEST(ReplaceAll, ALargeTextThatDoesNotGrowIsFine) {
  // The input alone is longer than the limit; without a match it comes back at full length and is
  // not refused.
  std::string text(kMaxReplacementOutput + 10, 'a');
  auto same = compiled("b").replace_all(text, "cc");
  ASSERT_TRUE(same.ok());
  EXPECT_EQ(same->size(), text.size());
  // Overwrites 4 bytes at every MiB from 0 to 32, which is 33 places, without changing the length.
  // Each "bbbb" holds two matches that shrink by one byte, hence the 2 * 33 below.
  for (std::size_t at = 0; at + 4 < text.size(); at += 1 << 20) text.replace(at, 4, "bbbb");
  auto shrunk = compiled("bb").replace_all(text, "b");
  ASSERT_TRUE(shrunk.ok());
  EXPECT_EQ(shrunk->size(), text.size() - 2 * 33);
}

TEST(Escape, MarksEveryMetaCharacter) {
  std::string special = "#$&()*+-.?[\\]^{|}~";
  std::string escaped = escape(special);
  EXPECT_EQ(escaped, "\\#\\$\\&\\(\\)\\*\\+\\-\\.\\?\\[\\\\\\]\\^\\{\\|\\}\\~");
  for (std::string text : {special, std::string("第一章 出发。"), std::string("a.b*c")}) {
    Regex re = compiled(escape(text));
    // The leading "xx" puts the match at 2, and its length in bytes must be that of the unescaped
    // text.
    EXPECT_EQ(re.find("xx" + text), (Span{2, 2 + text.size()})) << text;
  }
  EXPECT_FALSE(compiled(escape("a.c")).is_match("abc"));
}

TEST(LinearTime, NestedRepetitionOverALongTextEndsQuickly) {
  std::string text(100 * 1024, 'a');
  // The final '!' keeps the first two patterns from matching up to the end, which would make a
  // backtracking engine try a huge number of ways to split the run.
  text += '!';
  auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(compiled("(a+)+$").is_match(text));
  EXPECT_FALSE(compiled("^(a|aa)+$").find(text));
  EXPECT_EQ(*compiled("(a*)*b").replace_all(text, "x"), text);
  auto elapsed = std::chrono::steady_clock::now() - started;
  // A generous bound for slow machines, covering all three patterns together.
  EXPECT_LT(elapsed, std::chrono::seconds(5));
}

}  // namespace
}  // namespace scrivly::regex
