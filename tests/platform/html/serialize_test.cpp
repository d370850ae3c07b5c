/*
 * Parses HTML into a Document and compares what outer_html and inner_html write for its nodes with
 * exact strings. The earlier tests walk from the root to a node and check rules of writing such as
 * escaping, end tags and raw text. The last test has no expected strings: it holds
 * outer_html_contains_word against a plain substring search of what outer_html writes for the same
 * node, so the two functions have to agree.
 */
#include "platform/html/serialize.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scrivly::html {
namespace {

struct SerializeCase {
  const char* input;     // parsed as a body fragment
  const char* expected;  // the wrapper's inner HTML
};

TEST(Serialize, FragmentsSerialiseAsTheStandardSays) {
  // An unknown reference such as &bogus; stays text, so its ampersand comes out as &amp;. Double
  // quotes are escaped in attribute values but not in text, while a no-break space becomes &nbsp;
  // in both. The literal ending in \xC2\xA0 is split before c because a hex escape takes in every
  // hex digit that follows, and c is one.
  const std::vector<SerializeCase> cases = {
      // void elements: no end tag, attributes quoted
      {"<br>", "<br>"},
      {"<br></br>", "<br><br>"},
      {"<img src=a.png alt=x><hr/><wbr>", "<img src=\"a.png\" alt=\"x\"><hr><wbr>"},
      {"<input checked disabled>", "<input checked=\"\" disabled=\"\">"},
      // escaping in text
      {"<p>a &amp; b &lt; c &gt; d</p>", "<p>a &amp; b &lt; c &gt; d</p>"},
      {"a&nbsp;b\xC2\xA0" "c", "a&nbsp;b&nbsp;c"},
      {"\"quotes\" and 'apostrophes'", "\"quotes\" and 'apostrophes'"},
      // escaping in attribute values
      {"<a title='say \"hi\" &amp; <bye>'>x</a>", "<a title=\"say &quot;hi&quot; &amp; &lt;bye&gt;\">x</a>"},
      {"<a title=\"it's&nbsp;\">x</a>", "<a title=\"it's&nbsp;\">x</a>"},
      // entities are decoded by parsing and escaped again only where needed
      {"&copy; &#x41;&#66; &bogus; AT&T", "\xC2\xA9 AB &amp;bogus; AT&amp;T"},
      // raw text elements keep their text
      {"<script>if (a < b && c > d) x = '&amp;';</script>", "<script>if (a < b && c > d) x = '&amp;';</script>"},
      {"<style>a > b { content: \"&\" }</style>", "<style>a > b { content: \"&\" }</style>"},
      {"<xmp><b>&</b></xmp>", "<xmp><b>&</b></xmp>"},
      {"<plaintext><b>&", "<plaintext><b>&</plaintext>"},
      // escapable raw text is escaped again
      {"<textarea>a<b &amp;</textarea>", "<textarea>a&lt;b &amp;</textarea>"},
      {"<title>a<b></title>", "<title>a&lt;b&gt;</title>"},
      // comments
      {"<!-- c -->x<!---->", "<!-- c -->x<!---->"},
      // nesting and implied end tags
      {"<div><ul><li>1<li>2</ul></div>", "<div><ul><li>1</li><li>2</li></ul></div>"},
      {"<p>x<p>y", "<p>x</p><p>y</p>"},
      {"<table><tr><td>1</table>", "<table><tbody><tr><td>1</td></tr></tbody></table>"},
      {"<b><i>x</b>y</i>", "<b><i>x</i></b><i>y</i>"},
      // names: lower case for HTML, adjusted case in SVG; foreign elements always get end tags
      {"<My-El A=1>t</My-El>", "<my-el a=\"1\">t</my-el>"},
      {"<svg viewBox='0 0 1 1'><path d='M0'/><foreignObject/></svg>",
       "<svg viewBox=\"0 0 1 1\"><path d=\"M0\"></path><foreignObject></foreignObject></svg>"},
      {"<svg><a xlink:href='#x' xml:lang=en xmlns:xlink='http://www.w3.org/1999/xlink'/></svg>",
       "<svg><a xlink:href=\"#x\" xml:lang=\"en\" xmlns:xlink=\"http://www.w3.org/1999/xlink\"></a></svg>"},
      {"<template><p>x</p></template>", "<template><p>x</p></template>"},
      {"<pre>\nx</pre>", "<pre>x</pre>"},
  };
  for (const SerializeCase& c : cases) {
    Document doc = Document::parse_fragment(c.input);
    EXPECT_EQ(inner_html(doc.root()), c.expected) << c.input;
  }
}

TEST(Serialize, OuterAndInnerHtmlOfOneElement) {
  Document doc = Document::parse_fragment("<div id=a>x<span>y</span></div>tail");
  Node div = doc.root().first_child();
  EXPECT_EQ(outer_html(div), "<div id=\"a\">x<span>y</span></div>");
  EXPECT_EQ(inner_html(div), "x<span>y</span>");
  // A parsed fragment hangs directly under an html root, with no head or body put in.
  EXPECT_EQ(outer_html(doc.root()), "<html><div id=\"a\">x<span>y</span></div>tail</html>");
  EXPECT_EQ(outer_html(div.next_sibling()), "tail");
  EXPECT_EQ(outer_html(div.first_child()), "x");
}

TEST(Serialize, ContentsOfVoidAndLeafNodesAreEmpty) {
  Document doc = Document::parse_fragment("<br><!--c-->t");
  Node br = doc.root().first_child();
  // A br holds no children, and a comment's text is not its contents: inner_html gives nothing for
  // it, while outer_html gives the whole comment.
  EXPECT_EQ(inner_html(br), "");
  EXPECT_EQ(inner_html(br.next_sibling()), "");
  EXPECT_EQ(outer_html(br.next_sibling()), "<!--c-->");
}

TEST(Serialize, TextInsideScriptStaysRawWhenSerialisedAlone) {
  Document doc = Document::parse_fragment("<script>a<b</script><p>a&lt;b</p>");
  // The text node is written without its element, yet the parent still decides the escaping: a<b
  // stays raw under script and becomes a&lt;b under p.
  EXPECT_EQ(outer_html(doc.root().first_child().first_child()), "a<b");
  EXPECT_EQ(outer_html(doc.root().last_child().first_child()), "a&lt;b");
}

TEST(Serialize, WholeDocument) {
  Document doc = Document::parse("<!DOCTYPE html><title>t</title><p>x");
  // Parsing supplies the missing head and body. The root is the html element, so the doctype is
  // not in the result.
  EXPECT_EQ(outer_html(doc.root()), "<html><head><title>t</title></head><body><p>x</p></body></html>");
}

}  // namespace
}  // namespace scrivly::html

namespace scrivly::html {
namespace {

TEST(SerializeWordSearch, FindsAWordWhereTheWrittenTextHoldsIt) {
  // The pages put the words into names, attribute values, comments and text beside escaped
  // characters. They also split a_b over two nodes, where the written text has a tag between the
  // halves and a_b must not be found.
  const std::vector<std::string> pages = {
      R"(<div a_b="1" title="x a_b y"><p>a_</p>b<!-- a_b --><x_y>t</x_y></div>)",
      R"(<div title="&amp;a_b&quot;">&lt;a_b&gt; &amp;_a_b_&nbsp;</div><span>a</span><span>_b</span>)",
      "<b>a_<p>b</b>c</p><i>a_b</i>",
      R"(<svg><a_b xlink:href="a_b"></a_b></svg><table><tr><td>a_</td><td>b</td></tr></table>)",
  };
  // _______split_______ occurs in none of the pages, so the answer for it must be no at each node.
  const std::vector<std::string> words = {"a_b", "_______split_______", "_a_b_", "x_y", "a_", "_b"};
  for (const std::string& page : pages) {
    const Document document = Document::parse(page);
    // Each node is tried as the top of its own text, so a word that stands elsewhere in the page
    // must not be reported for it.
    for (std::uint32_t i = 0; i < document.node_count(); ++i) {
      const Node node = document.node(i);
      const std::string written = outer_html(node);
      for (const std::string& word : words) {
        EXPECT_EQ(outer_html_contains_word(node, word), written.find(word) != std::string::npos)
            << word << " in " << written;
      }
    }
  }
}

}  // namespace
}  // namespace scrivly::html
