/*
 * Checks reparses_unchanged, which tells whether an element, once serialised and parsed again,
 * would give the same tree. Where it says yes, Document::reparsed_element and
 * Document::reparsed_fragment must match a real parse of the element's outer HTML, and
 * expect_same_tree compares the two node by node. One test pins the answer for known shapes; the
 * other walks misnested pages and checks whatever elements are accepted.
 */
#include "platform/html/reparse_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/html/serialize.h"

namespace scrivly::html {
namespace {

// Everything selectors and keyword values can see of two trees, node by node.
void expect_same_tree(const Document& expected, const Document& actual) {
  // Has to stop the helper on a mismatch, since the loop below uses the expected count to index
  // both documents.
  ASSERT_EQ(expected.node_count(), actual.node_count());
  EXPECT_EQ(expected.is_quirks(), actual.is_quirks());
  EXPECT_EQ(expected.root().index(), actual.root().index());
  for (std::uint32_t i = 0; i < expected.node_count(); ++i) {
    const Node e = expected.node(i);
    const Node a = actual.node(i);
    SCOPED_TRACE("node " + std::to_string(i) + " " + std::string(e.name()));
    EXPECT_EQ(e.kind(), a.kind());
    EXPECT_EQ(e.name(), a.name());
    EXPECT_EQ(e.element_namespace(), a.element_namespace());
    EXPECT_EQ(e.text(), a.text());
    // Fatal for the same reason: the next loop reads both attribute lists by the expected count.
    ASSERT_EQ(e.attribute_count(), a.attribute_count());
    for (std::size_t k = 0; k < e.attribute_count(); ++k) {
      EXPECT_EQ(e.attribute(k).name, a.attribute(k).name);
      EXPECT_EQ(e.attribute(k).value, a.attribute(k).value);
    }
    // Both trees are numbered from their own start, so the raw links can be compared as plain
    // values; a view that kept the page's numbering would fail here.
    const NodeRecord& er = e.record();
    const NodeRecord& ar = a.record();
    EXPECT_EQ(er.parent, ar.parent);
    EXPECT_EQ(er.first_child, ar.first_child);
    EXPECT_EQ(er.last_child, ar.last_child);
    EXPECT_EQ(er.previous_sibling, ar.previous_sibling);
    EXPECT_EQ(er.next_sibling, ar.next_sibling);
    EXPECT_EQ(er.previous_element, ar.previous_element);
    EXPECT_EQ(er.next_element, ar.next_element);
    EXPECT_EQ(er.subtree_end, ar.subtree_end);
    EXPECT_EQ(er.element_index, ar.element_index);
    EXPECT_EQ(er.element_index_from_end, ar.element_index_from_end);
  }
}

// False means refused, not proven different: a button inside a div would parse back the same, yet
// it is listed as false.
struct Case {
  std::string page_body;  // the element checked is the first element in body
  bool unchanged;
};

TEST(ReparseCheck, KnownShapesAndTheViewsStandForTheReparse) {
  // The pre case shows a real difference. The parser drops one line feed right after the opening
  // tag, so of two the tree keeps one, and parsing its plain serialisation would drop that one as
  // well.
  const std::vector<Case> cases = {
      {R"(<dd class="c"><a href="/x" title="第1章">第1章</a><span class="meta">字数 3000</span></dd>)", true},
      {"<li><p>a<b>b<i>c</i></b></p><!--note--><br><img src=x.png></li>", true},
      {R"(<div title='a"b&amp;c'>a&amp;b&lt;c&nbsp;d "q" &gt;</div>)", true},
      {R"(<chapter-item data-n="1"><em>x</em></chapter-item>)", true},
      {"<ul><li>a<ul><li>b</li></ul></li></ul>", true},
      {"<dl><dt>a</dt><dd>b<dl><dd>c</dd></dl></dd></dl>", true},
      {"<h1><span><h2>x</h2></span></h1>", true},
      {"<div><table><tr><td>x</td></tr></table></div>", false},
      {"<div><form><input name=a></form></div>", false},
      {"<div><select><option>a</option></select></div>", false},
      {"<div><template><p>x</p></template></div>", false},
      {"<div><pre>\n\nx</pre></div>", false},
      {"<div><textarea>x</textarea></div>", false},
      {"<div><svg><circle r=1></circle></svg></div>", false},
      {"<div><script>var a = 1 < 2;</script></div>", false},
      {"<div><!-- a-b --></div>", false},
      {"<div><!--<x>--></div>", false},
      {"<p><span>x</span></p><div>y</div>", true},
      {"<a href=1><span><a href=2>x</a></span></a>", true},  // the second link closes the first
      {"<div><button>x</button></div>", false},
      {"<li><div><li>x</li></div></li>", true},  // the parser closes the first li: they are siblings
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page_body);
    const Document page = Document::parse("<!DOCTYPE html><html><head></head><body>" + c.page_body + "</body></html>");
    const Node element = page.root().last_child().first_element_child();
    ASSERT_TRUE(element);
    EXPECT_EQ(reparses_unchanged(element), c.unchanged);
    // Asks again and does not trust the table, so an element accepted against expectation still
    // has its trees compared, and a refused one is skipped.
    if (!reparses_unchanged(element)) continue;
    const std::string outer = outer_html(element);
    // The page has a doctype but the serialised element has none, so a parse of it is in quirks
    // mode. The view must report quirks mode too, because expect_same_tree compares that flag.
    expect_same_tree(Document::parse(outer), Document::reparsed_element(element));
    expect_same_tree(Document::parse_fragment(outer), Document::reparsed_fragment(element));
    // Compares the written form as well, so serialising the view has to give the same text as
    // serialising the parsed fragment.
    EXPECT_EQ(outer_html(Document::reparsed_fragment(element).root()), outer_html(Document::parse_fragment(outer).root()));
  }
}

TEST(ReparseCheck, NestingsTheParserWouldUndoAreRefused) {
  // Built by the parser from misnested markup, these trees hold what a parse of their own
  // serialisation would not: a block inside a p, a link inside a link.
  const std::vector<std::string> pages = {
      "<a href=1><div><a href=2>x</a></div></a>",
      "<p><b><div>x</div></b></p>",
      "<b><p>x</b>y</p>",
      "<table><tr><td><p>a<table><tr><td>b</td></tr></table></p></td></tr></table>",
  };
  for (const std::string& body : pages) {
    SCOPED_TRACE(body);
    const Document page = Document::parse("<!DOCTYPE html><body>" + body);
    const Node root = page.root().last_child();
    // Indices follow document order, so this range covers all descendants of body at any depth and
    // leaves out body itself.
    for (std::uint32_t i = root.index() + 1; i < root.subtree_end(); ++i) {
      const Node element = page.node(i);
      // Refused elements are passed over without a check. The test therefore fails only when an
      // element is accepted and its reparse differs, not when the check is too strict.
      if (!element.is_element() || !reparses_unchanged(element)) continue;
      const std::string outer = outer_html(element);
      SCOPED_TRACE(outer);
      expect_same_tree(Document::parse(outer), Document::reparsed_element(element));
    }
  }
}

}  // namespace
}  // namespace scrivly::html
