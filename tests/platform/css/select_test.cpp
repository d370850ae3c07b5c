/*
 * Selects from small parsed documents and compares the result, in order, with what each selector
 * should find. Nodes are turned into short labels, so the expected lists can be written as plain
 * strings and a failure can be read at once. A selector that fails to compile becomes a label too
 * and shows up as a wrong result. One large table covers the syntax; the later tests cover scope,
 * quirks mode, foreign elements and position lists.
 */
#include "platform/css/selector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/html/text.h"

namespace scrivly::css {
namespace {

// The doctype keeps this document out of quirks mode, so class and id match with case. The odd
// parts serve single cases: p2 holds a space and is not :empty, while p3 holds a comment and is.
// The line breaks inside the list are part of its text and so of its label.
constexpr const char* kFixture = R"(<!DOCTYPE html>
<html><body>
<div id="main" class="box Big" lang="en-US" data-x="a b c">
  <h1 class="title">T</h1>
  <ul class="toc">
    <li id="l1"><a href="/c/1.html" rel="Chapter">1</a></li>
    <li id="l2" class="odd"><a href="/c/2.html">2</a></li>
    <li id="l3"><a href="https://x.org/3.htm" type="TEXT/html">3</a></li>
    <li id="l4"></li>
    <li id="l5"><span>5</span></li>
  </ul>
  <p id="p1">one</p><p id="p2"> </p><span id="s1"></span><p id="p3"><!--c--></p>
</div>
<div id="side"><p id="p4">x</p></div>
</body></html>)";

// An element's id, or its name and text when it has none.
std::string label(html::Node node) {
  // Ids are unique in the fixture, so they alone identify an element; links and headings have none
  // and show as "a:1" or "h1:T".
  if (auto id = node.attr("id")) return std::string(*id);
  return std::string(node.name()) + ":" + html::text_content(node);
}

std::vector<std::string> labels(const std::vector<html::Node>& nodes) {
  std::vector<std::string> out;
  for (html::Node n : nodes) out.push_back(label(n));
  return out;
}

std::vector<std::string> select_labels(const html::Document& doc, std::string_view selector) {
  auto compiled = compile(selector);
  // Gives the message as the sole label instead of stopping, so the remaining cases still run.
  if (!compiled) return {"error: " + compiled.error().message};
  return labels(select(doc.document_node(), *compiled));
}

struct SelectCase {
  const char* selector;
  std::vector<std::string> expected;
};

using L = std::vector<std::string>;
const L kAllItems = {"l1", "l2", "l3", "l4", "l5"};
const L kAllLinks = {"a:1", "a:2", "a:3"};

TEST(Select, EachSelectorFormAgainstTheFixture) {
  html::Document doc = html::Document::parse(kFixture);
  // Positions count from 1 and n from 0: "3n-1" gives -1, 2, 5 and so picks l2 and l5. "\6c" is
  // the letter l in hexadecimal, ended by the space, so "#\6c 1" means l1. An empty text in ^=, $=
  // or *= matches nothing. "|=" wants the whole value or a part that ends before a hyphen: "en"
  // fits "en-US", "en-U" does not. Values of rel, type and lang ignore case, while that of id
  // needs the i flag.
  const std::vector<SelectCase> cases = {
      // type, universal, class, id
      {"li", kAllItems},
      {"LI", kAllItems},
      {"#main > *", {"h1:T", "ul:\n    1\n    2\n    3\n    \n    5\n  ", "p1", "p2", "s1", "p3"}},
      {".title", {"h1:T"}},
      {".box.Big", {"main"}},
      {".big", {}},
      {"#l2", {"l2"}},
      {"li#l2.odd", {"l2"}},
      {"#L2", {}},
      {"#\\6c 1", {"l1"}},
      {":root", {"html:" + html::text_content(doc.root())}},
      // attributes
      {"[rel]", {"a:1"}},
      {"[DATA-X]", {"main"}},
      {"[href=\"/c/1.html\"]", {"a:1"}},
      {"[href='/c/2.html']", {"a:2"}},
      {"[rel=Chapter]", {"a:1"}},
      {"[rel=chapter]", {"a:1"}},  // rel values ignore case in HTML
      {"[rel=chapter s]", {}},
      {"[type='text/html']", {"a:3"}},
      {"[id=L1]", {}},
      {"[id=L1 i]", {"l1"}},
      {"[ id = 'l1' ]", {"l1"}},
      {"[href^='/c/']", {"a:1", "a:2"}},
      {"[href$='.htm']", {"a:3"}},
      {"[href*='x.org']", {"a:3"}},
      {"[href^=''], [href$=''], [href*='']", {}},
      {"[data-x~=b]", {"main"}},
      {"[data-x~='a b']", {}},
      {"[lang|=en]", {"main"}},
      {"[lang|=EN]", {"main"}},
      {"[lang|=en-U]", {}},
      // combinators
      {"ul a", kAllLinks},
      {"ul > a", {}},
      {"li > a", kAllLinks},
      {"  li  >  a  ", kAllLinks},
      {"li/* note */>a", kAllLinks},
      {"#l1 + li", {"l2"}},
      {"#l1 ~ li", {"l2", "l3", "l4", "l5"}},
      {"#p1 + p", {"p2"}},
      {"#p1 ~ p", {"p2", "p3"}},
      {"h1 + ul > li:first-child a", {"a:1"}},
      {"div div", {}},
      {"body div p", {"p1", "p2", "p3", "p4"}},
      // positions
      {"li:nth-child(2)", {"l2"}},
      {"li:nth-child(odd)", {"l1", "l3", "l5"}},
      {"li:nth-child(EVEN)", {"l2", "l4"}},
      {"li:nth-child(-n+3)", {"l1", "l2", "l3"}},
      {"li:nth-child(2n+1)", {"l1", "l3", "l5"}},
      {"li:nth-child(-2n+5)", {"l1", "l3", "l5"}},
      {"li:nth-child(n+4)", {"l4", "l5"}},
      {"li:nth-child( 3n - 1 )", {"l2", "l5"}},
      {"li:nth-child(3n-1)", {"l2", "l5"}},
      {"li:nth-child(+n)", kAllItems},
      {"li:nth-child(-n-1)", {}},
      {"li:nth-child(0n+0)", {}},
      {"li:nth-last-child(1)", {"l5"}},
      {"li:nth-last-child(-n+2)", {"l4", "l5"}},
      {"#main > p:nth-of-type(2)", {"p2"}},
      {"#main > :nth-of-type(1)", {"h1:T", "ul:\n    1\n    2\n    3\n    \n    5\n  ", "p1", "s1"}},
      {"p:nth-last-of-type(1)", {"p3", "p4"}},
      {"li:first-child", {"l1"}},
      {"li:last-child", {"l5"}},
      {"li :only-child", {"a:1", "a:2", "a:3", "span:5"}},
      {"#main > span:only-of-type", {"s1"}},
      {"p:first-of-type", {"p1", "p4"}},
      {"#main > p:last-of-type", {"p3"}},
      {"#side > :only-child", {"p4"}},
      {"#main :empty", {"l4", "s1", "p3"}},
      // logical
      {"ul > :not(.odd)", {"l1", "l3", "l4", "l5"}},
      {"li:not(#l1, #l2)", {"l3", "l4", "l5"}},
      {"a:not([href^='/'])", {"a:3"}},
      {":is(h1, #p1)", {"h1:T", "p1"}},
      {":where(#l1, #l2) a", {"a:1", "a:2"}},
      {"li:has(a)", {"l1", "l2", "l3"}},
      {"li:has(> span)", {"l5"}},
      {"div:has(> h1 + ul)", {"main"}},
      {"li:has(+ li > span)", {"l4"}},
      {"li:has(~ #l5)", {"l1", "l2", "l3", "l4"}},
      {"div:has(p)", {"main", "side"}},
      {"ul:has(li a[type])", {"ul:\n    1\n    2\n    3\n    \n    5\n  "}},
      {"li:not(:has(*))", {"l4"}},
      {":has(> #l1) > li:nth-child(2)", {"l2"}},
      // lists: document order, each element once
      {"#p4, h1, #l1", {"h1:T", "l1", "p4"}},
      {"li, #l1, .odd", kAllItems},
  };
  for (const SelectCase& c : cases) EXPECT_EQ(select_labels(doc, c.selector), c.expected) << c.selector;
}

TEST(Select, ScopeLimitsResultsButNotCombinators) {
  html::Document doc = html::Document::parse(kFixture);
  auto ul = select(doc.document_node(), *compile("ul"));
  // Must hold before ul[0] is used below.
  ASSERT_EQ(ul.size(), 1u);
  EXPECT_EQ(labels(select(ul[0], *compile("li"))), kAllItems);
  // The scope limits which elements are returned, but ancestors are looked for above it too: #main
  // lies outside the list and still counts.
  EXPECT_EQ(labels(select(ul[0], *compile("#main li:first-child"))), L{"l1"});
  EXPECT_EQ(labels(select(ul[0], *compile("ul"))), L{});  // not the scope itself
}

TEST(Select, QuirksModeIgnoresCaseOfClassAndId) {
  html::Document doc = html::Document::parse("<div id=Main class=Big>x</div>");
  // The tests below mean nothing outside quirks mode, where case would count; the missing doctype
  // is what brings it about.
  ASSERT_TRUE(doc.is_quirks());
  EXPECT_EQ(select_labels(doc, ".big"), L{"Main"});
  EXPECT_EQ(select_labels(doc, "#main"), L{"Main"});
}

// HTML names ignore case, but names inside svg are compared as they are written, for elements and
// attributes alike. The same name in small letters finds nothing.
TEST(Select, ForeignElementsKeepCaseOfNames) {
  html::Document doc = html::Document::parse_fragment("<svg viewBox='0 0 1 1'><foreignObject id=f></foreignObject></svg>");
  EXPECT_EQ(select_labels(doc, "foreignObject"), L{"f"});
  EXPECT_EQ(select_labels(doc, "foreignobject"), L{});
  EXPECT_EQ(select_labels(doc, "svg[viewBox]").size(), 1u);
  EXPECT_EQ(select_labels(doc, "svg[viewbox]").size(), 0u);
}

TEST(Select, SelectorsTheDefaultRuleSyntaxProduces) {
  // The list has six items numbered from 0, so position k is labelled k - 1. The two links come
  // after two divs: the first is the third child, but the first of its type.
  html::Document doc = html::Document::parse(
      "<div class=chapter><ul><li>0</li><li>1</li><li>2</li><li>3</li><li>4</li><li>5</li></ul></div>"
      "<div class=\"intro\">i</div><a>x</a><a>y</a>");
  // An :is() around a position and a :not() cuts out a range. "n+2" without "n+5" leaves positions
  // 2 to 4, labelled 1 to 3. "2n+1" gives 1, 3 and 5, and taking away "2n+5" removes 5, which
  // leaves the labels 0 and 2. Position 0 does not exist, so the last selector is valid and finds
  // nothing.
  const std::vector<SelectCase> cases = {
      {".chapter li:is(:nth-of-type(1),:nth-of-type(3))", {"li:0", "li:2"}},
      {".chapter li:not(:nth-of-type(1))", {"li:1", "li:2", "li:3", "li:4", "li:5"}},
      {"li:is(:nth-of-type(n+2):not(:nth-of-type(n+5)))", {"li:1", "li:2", "li:3"}},
      {"li:is(:nth-of-type(2n+1):not(:nth-of-type(2n+5)))", {"li:0", "li:2"}},
      {"li:nth-last-of-type(1)", {"li:5"}},
      {"div[class=\"intro\"]", {"div:i"}},
      {"a:nth-of-type(1)", {"a:x"}},
      {"li:nth-of-type(0)", {}},
  };
  for (const SelectCase& c : cases) EXPECT_EQ(select_labels(doc, c.selector), c.expected) << c.selector;
}

}  // namespace
}  // namespace scrivly::css
