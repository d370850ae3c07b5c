// Selecting in a very deep tree must take time linear in the tree and no stack in proportion
// to its depth (matching runs on a thread with a small stack).

#include <gtest/gtest.h>

#include <string>

#include "platform/css/selector.h"
#include "support/small_stack.h"

namespace scrivly::css {
namespace {

using scrivly::testing::run_on_small_stack;

constexpr std::size_t kDepth = 20000;

TEST(DeepSelect, DescendantAndHasStayLinearInDepth) {
  run_on_small_stack([] {
    std::string html;
    for (std::size_t i = 0; i < kDepth; ++i) html += "<div>";
    html += "<p>x</p>";
    html::Document doc = html::Document::parse_fragment(html, html::ParseOptions{.max_depth = kDepth + 10});
    auto count = [&](std::string_view selector) { return select(doc.document_node(), *compile(selector)).size(); };
    EXPECT_EQ(count("div div"), kDepth - 1);
    EXPECT_EQ(count("span div"), 0u);  // a naive matcher climbs every ancestor of every div here
    EXPECT_EQ(count("div:has(p)"), kDepth);
    EXPECT_EQ(count("div:has(span)"), 0u);
    EXPECT_EQ(count(":not(div) > div"), 1u);
    EXPECT_EQ(count("div:only-child:nth-child(1)"), kDepth);
  });
}

}  // namespace
}  // namespace scrivly::css
