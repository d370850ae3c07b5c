/*
 * Parses small pages and fragments and checks the resulting tree through Node handles: names,
 * attributes, links between nodes, and their order by index. Whole documents get html, head and
 * body around their content, while fragments get a single html wrapper whose children are the
 * parsed content. Further tests cover quirks mode, moving a Document, and input with invalid or
 * control bytes. Most structural checks go through child_names, which flattens one level of
 * children into strings.
 */
#include "platform/html/document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/html/serialize.h"

namespace scrivly::html {
namespace {

// Lists one level only: an element gives its name, a text node "#text:" plus its content, and
// whatever remains "#comment". A p holding "one", a b and "three" gives "#text:one", "b",
// "#text:three".
std::vector<std::string> child_names(Node parent) {
  std::vector<std::string> names;
  for (Node c = parent.first_child(); c; c = c.next_sibling())
    names.push_back(c.is_element() ? std::string(c.name()) : c.is_text() ? "#text:" + std::string(c.text()) : "#comment");
  return names;
}

TEST(Document, ParsesWholeDocumentWithLinksInDocumentOrder) {
  Document doc = Document::parse("<!DOCTYPE html><title>T</title><p id=a class='x y'>one<b>two</b>three</p><!--c-->");
  EXPECT_FALSE(doc.is_quirks());
  Node html = doc.root();
  ASSERT_TRUE(html);
  EXPECT_EQ(html.name(), "html");
  EXPECT_EQ(html.parent(), doc.document_node());
  EXPECT_EQ(child_names(html), (std::vector<std::string>{"head", "body"}));
  Node body = html.last_child();
  Node p = body.first_child();
  EXPECT_EQ(p.name(), "p");
  EXPECT_EQ(p.attr("id"), "a");
  EXPECT_EQ(p.attr("class"), "x y");
  EXPECT_EQ(p.attr("ID"), std::nullopt);  // names are matched exactly
  EXPECT_EQ(p.attr("title"), std::nullopt);
  EXPECT_EQ(child_names(p), (std::vector<std::string>{"#text:one", "b", "#text:three"}));
  Node b = p.first_child().next_sibling();
  EXPECT_EQ(b.previous_sibling().text(), "one");
  EXPECT_EQ(b.parent(), p);
  EXPECT_EQ(p.first_element_child(), b);
  EXPECT_EQ(p.first_child().next_element_sibling(), b);
  EXPECT_FALSE(b.next_element_sibling());
  EXPECT_TRUE(body.last_child().is_comment());
  EXPECT_EQ(body.last_child().text(), "c");
  // Document order: each node's descendants follow it directly.
  EXPECT_LT(p.index(), b.index());
  // subtree_end is the index just past the last descendant. If p has index n, then "one", b, "two"
  // and "three" take n+1 to n+4, and the comment that follows p has n+5, which is also p's
  // subtree_end.
  EXPECT_EQ(p.subtree_end(), body.last_child().index());
  EXPECT_EQ(b.record().element_index, 1u);
}

// A whole page without a doctype is in quirks mode, but a fragment is not, although it has no
// doctype either.
TEST(Document, QuirksModeFollowsTheDoctype) {
  EXPECT_TRUE(Document::parse("<p>x").is_quirks());
  EXPECT_FALSE(Document::parse("<!doctype html><p>x").is_quirks());
  EXPECT_FALSE(Document::parse_fragment("<p>x").is_quirks());
}

TEST(Document, ElementNamesAreLowerCaseAndSvgNamesKeepTheirCase) {
  Document doc = Document::parse_fragment("<My-Widget>a</My-Widget><DIV></DIV><svg><foreignObject/><clipPath/></svg>");
  Node root = doc.root();
  EXPECT_EQ(child_names(root), (std::vector<std::string>{"my-widget", "div", "svg"}));
  Node svg = root.last_child();
  EXPECT_EQ(svg.element_namespace(), Namespace::Svg);
  // The self-closing slash counts inside SVG, so clipPath is a sibling of foreignObject and not
  // its child.
  EXPECT_EQ(child_names(svg), (std::vector<std::string>{"foreignObject", "clipPath"}));
}

TEST(Document, MovingKeepsNodeHandlesValid) {
  Document doc = Document::parse_fragment("<a href=/x>l</a>");
  Node a = doc.root().first_child();
  Document moved = std::move(doc);
  // The handle was taken from doc before the move, so it has to keep working once moved owns the
  // tree.
  EXPECT_EQ(a.attr("href"), "/x");
  EXPECT_EQ(moved.root().first_child(), a);
}

struct FragmentCase {
  const char* input;
  std::vector<std::string> top_level;  // the wrapper's children
};

TEST(Document, FragmentsAreParsedInBodyContext) {
  const std::vector<FragmentCase> cases = {
      {"plain text", {"#text:plain text"}},
      {"", {}},
      {"<td>cell <a href=/x>l</a></td>", {"#text:cell ", "a"}},
      {"<tr><td>1</td><td>2</td></tr>", {"#text:12"}},  // one text node, as the tree builder merges text
      {"<table><tr><td>1</td></tr></table>", {"table"}},
      {"<html><head><title>t</title></head><body><p>x</p></body></html>", {"title", "p"}},
      {"<caption>c</caption><col><colgroup></colgroup><frame>f", {"#text:cf"}},
      {"<li>a<li>b", {"li", "li"}},
      {"<p>a<div>b</div>", {"p", "div"}},
      {"a<!--c-->b", {"#text:a", "#comment", "#text:b"}},
  };
  // Table parts outside a table lose their tags in body context and keep their text, so the cells
  // "1" and "2" end up as the single text node "12". Tags for html, head and body vanish in the
  // same way while the title inside them stays. Empty input still yields a wrapper, only without
  // children.
  for (const FragmentCase& c : cases) {
    Document doc = Document::parse_fragment(c.input);
    Node root = doc.root();
    ASSERT_TRUE(root) << c.input;
    EXPECT_EQ(root.name(), "html") << c.input;
    EXPECT_EQ(child_names(root), c.top_level) << c.input;
  }
}

TEST(Document, FragmentHtmlTagMovesItsAttributesToTheWrapper) {
  Document doc = Document::parse_fragment("<html lang=zh>x");
  EXPECT_EQ(doc.root().attr("lang"), "zh");
  EXPECT_EQ(outer_html(doc.root()), "<html lang=\"zh\">x</html>");
}

TEST(Document, AttributesKeepSourceOrderAndFirstOfDuplicates) {
  Document doc = Document::parse_fragment("<input b=2 a=1 B=3 checked>");
  Node input = doc.root().first_child();
  // Four attributes are written but three remain: B is lower-cased to b, which already exists, so
  // its value 3 is dropped and b keeps 2. An attribute without a value reads as an empty string.
  ASSERT_EQ(input.attribute_count(), 3u);
  EXPECT_EQ(input.attribute(0).name, "b");
  EXPECT_EQ(input.attribute(0).value, "2");
  EXPECT_EQ(input.attribute(1).name, "a");
  EXPECT_EQ(input.attribute(2).name, "checked");
  EXPECT_EQ(input.attribute(2).value, "");
}

TEST(Document, InvalidUtf8AndNulBytesDoNotBreakParsing) {
  std::string input = "<p>a\xff";
  // Appended on its own because building a std::string from a literal stops at the first NUL,
  // which would cut off the rest of the input.
  input.push_back('\0');
  input += "b</p>";
  Document doc = Document::parse_fragment(input);
  Node p = doc.root().first_child();
  ASSERT_TRUE(p);
  EXPECT_EQ(p.name(), "p");
  EXPECT_TRUE(p.first_child().is_text());
}

TEST(Document, ControlCharactersAreKeptAsTheyCame) {
  struct Case {
    std::string html;
    std::string text;        // of the first element's first child
    std::string attribute;   // the value of its attribute "t"
  };
  // In the case that puts this character in the page, the expected text keeps it but has U+FFFD in
  // place of the escape character. The cases without it expect the escape character back
  // unchanged.
  const std::string plane16 = "\xF4\x8F\xBC\x9B";  // a private-use character of plane 16
  // In the third case the parser turns the carriage return into a line feed and the numeric
  // reference 27 into an escape character, so the text differs from the source.
  const Case cases[] = {
      {"<p t='\x1b[31m'>\x1b[2J\x01\x7f</p>", "\x1b[2J\x01\x7f", "\x1b[31m"},
      {"<p t='\xc2\x9b'>\xc2\x80\xc2\x9f</p>", "\xc2\x80\xc2\x9f", "\xc2\x9b"},  // C1
      {"<p t=a>\t\n\r\x0c&#27;</p>", "\t\n\n\x0c\x1b", "a"},  // the parser's own rules still hold
      {"<title t='\x1b'>\x1b</title>", "\x1b", "\x1b"},                 // text that is not markup
      {"<p t=b>" + plane16 + "\x1b</p>", plane16 + "\xEF\xBF\xBD", "b"},  // plane 16 in the page
  };
  for (const Case& c : cases) {
    Document doc = Document::parse_fragment(c.html);
    Node element = doc.root().first_element_child();
    ASSERT_TRUE(element) << c.html;
    EXPECT_EQ(element.first_child().text(), c.text) << c.html;
    EXPECT_EQ(element.attr("t"), c.attribute) << c.html;
  }
  Document comment = Document::parse("<!--\x1b-->x");
  // A comment ahead of all content hangs off the document node and not off html, so it is looked
  // up there.
  EXPECT_EQ(comment.document_node().first_child().text(), "\x1b");
}

}  // namespace
}  // namespace scrivly::html
