#include "ruvesta/analyzer/html/html_analyzer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace scrivly::ruvesta {
namespace {

struct ValueCase {
  std::string content;
  std::string rule;
  std::string value;
};

TEST(HtmlAnalyzerTest, ValueKeywords) {
  const std::vector<ValueCase> cases = {
      {"<div class=title>A</div><div class=title>B</div>", "div.title@text", "A  B"},
      {"<div class=title>A</div>", "@text", ""},
      {"<p>a</p> <p>b</p>", "text", "a b"},
      {"<a href=/x>l</a>", "a@href", "/x"},
      {"<a href=/x>l</a>", "a@title", ""},
      {"<a href=/x>l</a>", "a@HREF", ""},
      {"<a href=/x>l</a>", "a@", ""},
      // The element's tags come back with the fragment; block tags become line breaks.
      {"<div><p>x &amp; y</p><!-- c --><span>z</span></div>", "div@html", "\n\n\nx & y\n<span>z</span>\n\n"},
      // Tag names act as prefixes (blockquote, body); span, a, em stay as markup.
      {"<blockquote>q<em>e</em></blockquote>", "blockquote@html", "\n\nq<em>e</em>\n\n"},
      // The ampersand is restored first, so an escaped entity decodes too.
      {"<p>&amp;lt;b&amp;gt; a&nbsp;b &#39;&quot;</p>", "p@html", "\n\n<b> a b '\"\n\n"},
      {"<p>one<br>two<!--\nmulti\nline--></p>", "p@html", "\n\none\ntwo\n\n"},
      // A block tag is replaced whole, even when an attribute value holds a line break.
      {"<p title=\"a\nb\">x</p>", "p@html", "\n\nx\n\n"},
      {"<div id=a>x</div>", "div@outerHtml", "<html><div id=\"a\">x</div></html>"},
      // A keyword alone reads the whole content; outerHtml is not trimmed, innerHtml and
      // textNodes drop Unicode white space (U+3000 included) at both ends.
      {" <i>x</i>\n", "outerHtml", "<html> <i>x</i>\n</html>"},
      {"\u3000<i>x</i>\u3000", "innerHtml", "<i>x</i>"},
      {"<p>\u3000a\u3000</p>", "p@textNodes", "a"},
      {"<p>\u3000a\u3000</p>", "p@text", "\u3000a\u3000"},
      {"<p class=c>x</p><i class=d>y</i>", "class", "c"},
      {"<div id=a>x</div>", "div@innerHtml", "<div id=\"a\">x</div>"},
      {"<p> a <b>b</b> </p>", "p@textNodes", "a b"},
      {"<p> a <b>b</b> </p>", "p@text", " a b "},
      {"<div><p>1</p>t<p>2</p></div>", "div@textNodes", "1t2"},
      {"<p>1</p>t<p>2</p>", "textNodes", "1\n2"},
      // A cell's own tags are dropped by the body-context parse: the link inside is read.
      {"<table><tr><td><a href=/c>c</a></td></tr></table>", "td@href", "/c"},
      // A cell holding only text has no element to read an attribute from.
      {"<table><tr><td class=k>c</td></tr></table>", "td@class", ""},
      // The keyword is everything after the first "@".
      {"<x y@z=v>t</x>", "x@y@z", "v"},
      // The selector keeps a trailing space.
      {"<ul><li>1</li><li>2</li></ul>", "li @text", "1  2"},
      {"<ul><li>1</li></ul>", ".none@text", ""},
      {"", "p@text", ""},
      {"<<<>>>", "text", "<<<>>>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content + " | " + c.rule);
    auto value = HtmlAnalyzer(c.content).get_string(c.rule);
    ASSERT_TRUE(value.ok()) << value.error().debug();
    EXPECT_EQ(*value, c.value);
  }
}

TEST(HtmlAnalyzerTest, StringListHasOneValuePerMatch) {
  const std::string page = "<div class=title>A</div><p>x</p><div class=title>B</div>";
  const HtmlAnalyzer analyzer(page);
  EXPECT_EQ(*analyzer.get_string_list("div.title@text"), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(*analyzer.get_string_list("@text"), std::vector<std::string>());
  EXPECT_EQ(*analyzer.get_string_list("span@text"), std::vector<std::string>());
  EXPECT_EQ(*analyzer.get_string_list("text"), std::vector<std::string>{"AxB"});
}

TEST(HtmlAnalyzerTest, ElementsAreOuterHtmlInDocumentOrder) {
  const std::string page = "<ul><li class=a>1</li><li>2<b>!</b></li></ul><li>3</li>";
  const HtmlAnalyzer analyzer(page);
  const std::vector<std::string> expected = {"<li class=\"a\">1</li>", "<li>2<b>!</b></li>", "<li>3</li>"};
  EXPECT_EQ(*analyzer.get_elements("li"), expected);
  EXPECT_EQ(*analyzer.get_elements("  li \n"), expected);
  EXPECT_EQ(*analyzer.get_elements("table"), std::vector<std::string>());
}

struct SelectorErrorCase {
  std::string rule;
  std::string message;
};

TEST(HtmlAnalyzerTest, SelectorThatDoesNotCompileFailsWithTheParserMessage) {
  const HtmlAnalyzer analyzer("<ul><li>1</li></ul>");
  const std::vector<SelectorErrorCase> cases = {
      {"li[", "Unexpected EOL"},
      {"li >", "Unexpected EOL"},
      {"li:bogus", "Token \"bogus\" was not expected"},
      {"@text", "Invalid @-rule \"text\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    auto elements = analyzer.get_elements(c.rule);
    ASSERT_FALSE(elements.ok());
    EXPECT_EQ(elements.error().kind(), BookSourceErrorKind::OtherError);
    EXPECT_EQ(elements.error().display(), c.message);
  }
  auto list = analyzer.get_string_list("li[@text");
  ASSERT_FALSE(list.ok());
  EXPECT_EQ(list.error().debug(), "OtherError(Unexpected EOL)");
}

TEST(HtmlAnalyzerTest, DeepNestingIsHandled) {
  const std::size_t depth = 100000;
  std::string page;
  for (std::size_t i = 0; i < depth; ++i) page += "<div>";
  page += "deep";
  for (std::size_t i = 0; i < depth; ++i) page += "</div>";
  const HtmlAnalyzer analyzer(page);
  EXPECT_EQ(*analyzer.get_string("body@text"), "deep");
  EXPECT_EQ(*analyzer.get_string("text"), "deep");
  auto html = analyzer.get_string("body@html");
  ASSERT_TRUE(html.ok());
  EXPECT_NE(html->find("deep"), std::string::npos);
  auto elements = analyzer.get_elements("div");
  ASSERT_TRUE(elements.ok());
  EXPECT_FALSE(elements->empty());
}

}  // namespace
}  // namespace scrivly::ruvesta
