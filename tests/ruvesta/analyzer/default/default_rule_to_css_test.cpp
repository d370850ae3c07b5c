/*
 * Pins the exact text that default_rule_to_css produces, since the selector is compared as a
 * string and never run against a page. Parts separated by "@" become descendant selectors, and a
 * last part without a "." is passed on behind " @" as the value keyword. Bracketed filters turn
 * into :is, :not or attribute conditions. Numbers that cannot be read or shifted by one make the
 * whole conversion fail.
 */
#include "ruvesta/analyzer/default/default_rule_to_css.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace scrivly::ruvesta {
namespace {

struct Conversion {
  std::string rule;
  std::string selector;
};

TEST(DefaultRuleToCssTest, Conversions) {
  // CSS positions count from 1, so index 0 becomes nth-of-type(1). A negative index -n becomes
  // nth-last-of-type(n-1), except -1, which becomes position 0 and matches nothing. A range is a
  // start minus an end: [0:10:2] takes 2n+1 without 2n+11, which leaves positions 1, 3, 5, 7 and
  // 9. An attribute filter splits at its first "=", so the value a=b stays whole, and text after
  // the closing bracket is dropped.
  const std::vector<Conversion> cases = {
      {"class.book-list@tag.li", ".book-list li"},
      {"class.title@text", ".title @text"},
      {"id.content@tag.p@html", "#content p @html"},
      {"tag.a.0@href", "a:nth-of-type(1) @href"},
      {"class.chapter@tag.li[0,2]", ".chapter li:is(:nth-of-type(1),:nth-of-type(3))"},
      {"class.chapter@tag.li[!0]", ".chapter li:not(:nth-of-type(1))"},
      {"tag.li[1:4]", "li:is(:nth-of-type(n+2):not(:nth-of-type(n+5)))"},
      {"tag.div[class=intro]@text", "div[class=\"intro\"] @text"},
      {"text", "@text"},
      {"", "@"},
      {"class.a@", ".a @"},
      {"class.list@li", ".list @li"},
      {"div.title", "title"},
      {"tag.li [0]", "li :is(:nth-of-type(1))"},
      {"@xpath://div", " @xpath://div"},
      {"tag.li.+2", "li:nth-of-type(3)"},
      {"tag.li[-1]", "li:is(:nth-of-type(0))"},
      {"tag.li[-2,-3]", "li:is(:nth-last-of-type(1),:nth-last-of-type(2))"},
      {"tag.li[0:10:2]", "li:is(:nth-of-type(2n+1):not(:nth-of-type(2n+11)))"},
      {"tag.li[-1:2]", "li:is(:nth-of-type(n+0):not(:nth-of-type(n+3)))"},
      {"tag.li[=]", "li[=\"\"]"},
      {"tag.a[href=/x?a=b]@href", "a[href=\"/x?a=b\"] @href"},
      {"  tag.li[ 1 ]trailing  @text", "li:is(:nth-of-type(2)) @text"},
      {"tag.li[]", "li"},
      {"tag.li[a\n]b]", "li[a\n]b]"},
      {"tag.p@ text ", "p @ text "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    auto css = default_rule_to_css(c.rule);
    ASSERT_TRUE(css.ok()) << css.error().debug();
    EXPECT_EQ(*css, c.selector);
  }
}

// An empty display marks the one rule that must convert after all; its kind is then not looked at.
struct Failure {
  std::string rule;
  std::string display;
  BookSourceErrorKind kind;
};

TEST(DefaultRuleToCssTest, Failures) {
  // A third dotted segment is read as an index, so "@regex:a.b.c" fails on its c, while four or
  // more segments are an invalid rule. Spaces just inside the brackets are tolerated, but not
  // after a comma. The largest signed value fails both as an index and as a range end, because
  // each is raised by one.
  const std::vector<Failure> cases = {
      {"class.a.b.c.d", "Invalid rule: class.a.b.c.d", BookSourceErrorKind::OtherError},
      {"class.a.b.c@text", "Invalid rule: class.a.b.c", BookSourceErrorKind::OtherError},
      {"tag.li.-1", "invalid digit found in string", BookSourceErrorKind::ParseError},
      {"tag.li.", "cannot parse integer from empty string", BookSourceErrorKind::ParseError},
      {"tag.li.+", "invalid digit found in string", BookSourceErrorKind::ParseError},
      {"tag.li.18446744073709551616", "number too large to fit in target type", BookSourceErrorKind::ParseError},
      // The position is valid, but one past it overflows.
      {"tag.li.18446744073709551615", "number too large to fit in target type", BookSourceErrorKind::ParseError},
      {"tag.li[9223372036854775807]", "number too large to fit in target type", BookSourceErrorKind::ParseError},
      {"tag.li[-9223372036854775809]", "number too small to fit in target type", BookSourceErrorKind::ParseError},
      {"tag.li[0:9223372036854775807]", "number too large to fit in target type", BookSourceErrorKind::ParseError},
      {"tag.li[!]", "cannot parse integer from empty string", BookSourceErrorKind::ParseError},
      {"tag.li[0,]", "cannot parse integer from empty string", BookSourceErrorKind::ParseError},
      {"tag.li[1:]", "cannot parse integer from empty string", BookSourceErrorKind::ParseError},
      {"tag.li[-]", "invalid digit found in string", BookSourceErrorKind::ParseError},
      {"tag.li[0, 2]", "invalid digit found in string", BookSourceErrorKind::ParseError},
      {"@regex:a.b.c", "invalid digit found in string", BookSourceErrorKind::ParseError},
      {"tag.li[-9223372036854775808]", "", BookSourceErrorKind::ParseError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    auto css = default_rule_to_css(c.rule);
    if (c.display.empty()) {
      // INT64_MIN itself reads fine and maps to the last-but-many position.
      ASSERT_TRUE(css.ok());
      // By the same shift as -2 to 1, -9223372036854775808 becomes 9223372036854775807, which
      // still fits a signed 64-bit number.
      EXPECT_EQ(*css, "li:is(:nth-last-of-type(9223372036854775807))");
      continue;
    }
    ASSERT_FALSE(css.ok()) << *css;
    EXPECT_EQ(css.error().kind(), c.kind);
    EXPECT_EQ(css.error().display(), c.display);
  }
}

}  // namespace
}  // namespace scrivly::ruvesta
