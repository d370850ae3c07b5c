// Selectors that test each element alone match an element as select() does wherever it stands.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/css/selector.h"

namespace scrivly::css {
namespace {

// A selector qualifies when type, class, id and attribute tests are all it holds, since these need
// nothing but the element. Combinators, positions, :empty and :root look at other nodes; :not()
// and :is() do not qualify even around a simple test. In a list one such part is enough to refuse
// it: "a, b c" is false.
TEST(ElementAlone, OnlyElementTestsWithoutCombinatorsQualify) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"a", true},          {".c", true},          {"#i", true},          {"[href^='/']", true},
      {"a.c#i[x]", true},   {"a, .c", true},       {"*", true},           {"div a", false},
      {"a > b", false},     {"a + b", false},      {"a ~ b", false},      {"a:first-child", false},
      {":root", false},     {"p:empty", false},    {"a:not(.c)", false},  {"a, b c", false},
      {"li:nth-of-type(2)", false},                {":is(a)", false},     {"div:has(a)", false},
  };
  for (const auto& [text, alone] : cases) EXPECT_EQ(tests_each_element_alone(compile(text).value()), alone) << text;
}

TEST(ElementAlone, MatchesAsSelectDoes) {
  // Without a doctype the document is in quirks mode, where classes and ids ignore case, so ".B"
  // and "#top" test that rule as well. The svg part brings in an element whose name keeps its
  // capital.
  const html::Document document = html::Document::parse(
      "<div id=Top class='A b'><a href='/x' title=t>1</a><span class=b>2</span><svg><foreignObject/></svg>"
      "<P>3</P></div>");
  for (const std::string text : {"a", "A", ".b", ".B", "#top", "#Top", "[href]", "[title=T i]", "span.b", "p, a",
                                  "foreignobject", "foreignObject", "div.a.b"}) {
    const Selector selector = compile(text).value();
    std::vector<std::uint32_t> selected;
    for (const html::Node node : select(document.document_node(), selector)) selected.push_back(node.index());
    std::vector<std::uint32_t> alone;
    // Index 0 is left out and the rest are tried in ascending order, which is document order, so
    // the list can be compared directly with that of select(). Text nodes are tried too and must
    // not match.
    for (std::uint32_t i = 1; i < document.document_node().subtree_end(); ++i) {
      if (matches_alone(selector, html::Node(&document.document_node().tree(), i), document.is_quirks())) alone.push_back(i);
    }
    EXPECT_EQ(alone, selected) << text;
  }
}

// A bare element has a name and no attributes, so class, id and attribute tests fail on it. In a
// list one matching part is enough: "a, HTML" passes for html, with case ignored.
TEST(ElementAlone, BareElementsPassOnlyTypeTests) {
  EXPECT_TRUE(matches_bare_html_element(compile("body").value(), "body"));
  EXPECT_TRUE(matches_bare_html_element(compile("*").value(), "head"));
  EXPECT_TRUE(matches_bare_html_element(compile("a, HTML").value(), "html"));
  EXPECT_FALSE(matches_bare_html_element(compile("body.c").value(), "body"));
  EXPECT_FALSE(matches_bare_html_element(compile("[x], a").value(), "html"));
  EXPECT_FALSE(matches_bare_html_element(compile("#i").value(), "body"));
}

}  // namespace
}  // namespace scrivly::css
