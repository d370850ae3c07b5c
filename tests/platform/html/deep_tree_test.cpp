// Trees far deeper than any page: parsing, walking, serialising and freeing must use no stack
// in proportion to depth. Each test runs on a thread with a small stack, where recursion over
// the tree's depth would crash.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/html/document.h"
#include "platform/html/serialize.h"
#include "platform/html/text.h"
#include "support/small_stack.h"

namespace scrivly::html {
namespace {

using scrivly::testing::run_on_small_stack;

std::string nested_divs(int depth) {
  std::string html;
  html.reserve(static_cast<std::size_t>(depth) * 11 + 1);
  for (int i = 0; i < depth; ++i) html += "<div>";
  html += "x";
  for (int i = 0; i < depth; ++i) html += "</div>";
  return html;
}

// Depth of the deepest node, walking down the first children.
std::size_t depth_of(Node node) {
  std::size_t depth = 0;
  while (node.first_child()) {
    node = node.first_child();
    ++depth;
  }
  return depth;
}

TEST(DeepTree, HundredThousandNestedDivsAreFlattenedQuickly) {
  run_on_small_stack([] {
    std::string html = nested_divs(100000);
    auto start = std::chrono::steady_clock::now();
    {
      Document doc = Document::parse(html);
      auto elapsed = std::chrono::steady_clock::now() - start;
      EXPECT_LT(std::chrono::duration_cast<std::chrono::seconds>(elapsed).count(), 5);
      Node body = doc.root().last_child();
      EXPECT_EQ(depth_of(body), ParseOptions{}.max_depth + 1);  // the divs kept, then the text
      EXPECT_EQ(text_content(doc.root()), "x");
      std::string out = outer_html(body);
      EXPECT_TRUE(out.starts_with("<body><div><div>"));
      EXPECT_TRUE(out.ends_with("</div></div></body>"));
    }
    // the same text as a fragment
    Document fragment = Document::parse_fragment(html);
    EXPECT_EQ(text_content(fragment.root()), "x");
  });
}

TEST(DeepTree, DeepTreeIsWalkedSerialisedAndFreedWithoutRecursion) {
  constexpr int kDepth = 20000;  // gumbo's own time grows with depth squared
  run_on_small_stack([] {
    std::string html = nested_divs(kDepth);
    Document doc = Document::parse_fragment(html, ParseOptions{.max_depth = kDepth + 10});
    EXPECT_EQ(depth_of(doc.root()), static_cast<std::size_t>(kDepth) + 1);
    EXPECT_EQ(inner_html(doc.root()), html);
    EXPECT_EQ(text_content(doc.root()), "x");
    EXPECT_EQ(text_nodes(doc.root()).size(), 1u);
  });
}

}  // namespace
}  // namespace scrivly::html
