/*
 * Runs rules of the default syntax against one small contents page and compares the text, elements
 * or error that come back. A rule is a chain of parts joined by "@": the leading parts narrow down
 * elements and the last one may name the value to read. Strings from several matches are joined
 * with two spaces, and a rule that matches nothing gives an empty string, not an error.
 */
#include "ruvesta/analyzer/default/default_analyzer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace scrivly::ruvesta {
namespace {

// The expected values rest on this layout: class intro appears on a p and later on a div, and each
// li holds exactly one a.
constexpr std::string_view kToc = R"(<html><body>
<div id="info"><h1>Title</h1><p class="intro">Intro text</p></div>
<ul class="chapter">
  <li><a href="/c/0">Zero</a></li>
  <li><a href="/c/1">One</a></li>
  <li><a href="/c/2">Two</a></li>
  <li><a href="/c/3">Three</a></li>
  <li><a href="/c/4">Four</a></li>
  <li><a href="/c/5">Five</a></li>
</ul>
<div class="intro">Div intro</div>
</body></html>)";

struct StringCase {
  std::string rule;
  std::string value;
};

TEST(DefaultAnalyzerTest, GetString) {
  // Indexes count from 0 and a range leaves out its end, so [1:4] reads One, Two, Three. Negative
  // ones are shifted: [-2] is the last li, and -1 matches nothing, which is why [-3,-1] gives just
  // Four. tag.a.1 is empty because the index counts among siblings, and no li has a second a.
  const std::vector<StringCase> cases = {
      {"id.info@tag.h1@text", "Title"},
      {"class.intro@text", "Intro text  Div intro"},
      {"tag.div[class=intro]@text", "Div intro"},
      {"class.chapter@tag.li.0@tag.a@href", "/c/0"},
      {"class.chapter@tag.li[0,2]@text", "Zero  Two"},
      {"class.chapter@tag.li[!0]@text", "One  Two  Three  Four  Five"},
      {"tag.li[1:4]@text", "One  Two  Three"},
      {"tag.li[0:6:2]@text", "Zero  Two  Four"},
      {"tag.li[-2]@text", "Five"},
      {"tag.li[-3,-1]@text", "Four"},
      {"class.chapter@tag.a.1@text", ""},
      {"text", ""},
      {"class.missing@text", ""},
  };
  const DefaultAnalyzer analyzer(kToc);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    auto value = analyzer.get_string(c.rule);
    ASSERT_TRUE(value.ok()) << value.error().debug();
    EXPECT_EQ(*value, c.value);
  }
}

TEST(DefaultAnalyzerTest, GetElements) {
  const DefaultAnalyzer analyzer(kToc);
  auto items = analyzer.get_elements("class.chapter@tag.li");
  ASSERT_TRUE(items.ok());
  ASSERT_EQ(items->size(), 6u);
  EXPECT_EQ(items->front(), "<li><a href=\"/c/0\">Zero</a></li>");
  EXPECT_EQ(analyzer.get_elements("class.chapter@tag.li[1:3]")->size(), 2u);
}

struct FailureCase {
  std::string rule;
  BookSourceErrorKind kind;
  std::string message;
};

TEST(DefaultAnalyzerTest, Failures) {
  const DefaultAnalyzer analyzer(kToc);
  // An index after a dot is unsigned, so -1 fails there although brackets accept it. Number errors
  // are ParseError; a malformed rule is OtherError.
  const std::vector<FailureCase> string_cases = {
      {"tag.li.-1@text", BookSourceErrorKind::ParseError, "invalid digit found in string"},
      {"class.a.b.c.d@text", BookSourceErrorKind::OtherError, "Invalid rule: class.a.b.c.d"},
      {"tag.li[-2:3]@text", BookSourceErrorKind::OtherError, ""},
      {"tag.li.99999999999999999999@text", BookSourceErrorKind::ParseError, "number too large to fit in target type"},
  };
  for (const auto& c : string_cases) {
    SCOPED_TRACE(c.rule);
    auto value = analyzer.get_string(c.rule);
    ASSERT_FALSE(value.ok());
    EXPECT_EQ(value.error().kind(), c.kind);
    // An empty message means that only the kind is checked.
    if (!c.message.empty()) {
      EXPECT_EQ(value.error().display(), c.message);
    }
  }
  // A value keyword alone is no selector, and a list rule's last part needs a ".".
  const std::vector<FailureCase> element_cases = {
      {"text", BookSourceErrorKind::OtherError, "Invalid @-rule \"text\""},
      {"class.chapter@li", BookSourceErrorKind::OtherError, ""},
  };
  for (const auto& c : element_cases) {
    SCOPED_TRACE(c.rule);
    // get_string answers the rule "text" with an empty string, but get_elements needs a selector
    // and so must fail on it.
    auto elements = analyzer.get_elements(c.rule);
    ASSERT_FALSE(elements.ok());
    EXPECT_EQ(elements.error().kind(), c.kind);
    if (!c.message.empty()) {
      EXPECT_EQ(elements.error().display(), c.message);
    }
  }
}

}  // namespace
}  // namespace scrivly::ruvesta
