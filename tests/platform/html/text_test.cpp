/*
 * Checks on small parsed fragments that text_content joins the text below a node and that
 * text_nodes lists the text nodes themselves, both in document order.
 */
#include "platform/html/text.h"

#include <gtest/gtest.h>

namespace scrivly::html {
namespace {

TEST(Text, ContentConcatenatesTextNodesInDocumentOrder) {
  Document doc = Document::parse_fragment("<p> a <b>b</b> <!--skip-->c</p><script>s()</script>&amp;");
  Node root = doc.root();
  // The comment adds nothing, script text counts like other text, and &amp; arrives decoded.
  EXPECT_EQ(text_content(root), " a b cs()&");
  EXPECT_EQ(text_content(root.first_child()), " a b c");
  EXPECT_EQ(text_content(root.first_child().first_child()), " a ");
  EXPECT_EQ(text_content(root.first_child().last_child().previous_sibling()), "");  // the comment
}

TEST(Text, TextNodesListsEachNodeOnce) {
  Document doc = Document::parse_fragment("<div>x<p>y<i>z</i></p>w</div>");
  std::vector<Node> nodes = text_nodes(doc.root());
  std::vector<std::string_view> texts;
  for (Node n : nodes) texts.push_back(n.text());
  EXPECT_EQ(texts, (std::vector<std::string_view>{"x", "y", "z", "w"}));
  // The temporary document lives until the end of the full expression, so the node can still be
  // used in the call.
  EXPECT_TRUE(text_nodes(Document::parse_fragment("<br>").root().first_child()).empty());
}

TEST(Text, WhitespaceOnlyTextIsText) {
  Document doc = Document::parse_fragment("<p> </p>\n<p>\t</p>");
  EXPECT_EQ(text_content(doc.root()), " \n\t");
  // The newline between the paragraphs is a node of its own.
  EXPECT_EQ(text_nodes(doc.root()).size(), 3u);
}

}  // namespace
}  // namespace scrivly::html
