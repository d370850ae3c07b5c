#include "platform/html/depth_guard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scrivly::html {
namespace {

std::string repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

struct GuardCase {
  std::string input;
  std::size_t max_depth;
  std::optional<std::string> expected;
};

TEST(DepthGuard, DropsOnlyTagsBeyondTheLimit) {
  const std::vector<GuardCase> cases = {
      {"<div><div>x</div></div>", 2, std::nullopt},
      {"<div><span><b>x</b></span></div>", 2, "<div><span>x</span></div>"},
      {"<div><div><div><div>x</div></div>y</div></div>", 2, "<div><div>xy</div></div>"},
      {"<DIV><Div>x</DIV>", 1, "<DIV>x"},  // the end tag closed the dropped div
      // siblings do not add depth; an end tag closes what was left open inside it
      {"<div></div><div></div><div></div>", 1, std::nullopt},
      {repeat("<table><tr><td><div><span></table>", 50), 3, std::nullopt},
      // elements with optional end tags and void elements are not counted
      {repeat("<li>item", 1000), 2, std::nullopt},
      {repeat("<p>para", 1000), 2, std::nullopt},
      {repeat("<br><img src=x><input>", 100), 1, std::nullopt},
      // markup that holds no tags
      {"<div><!--<div><div>--></div>", 1, std::nullopt},
      {"<div><script><div><div></script></div>", 1, std::nullopt},
      {"<div><style>a</div><div></style></div>", 1, std::nullopt},
      {"<div title='<div><div>' data-x=\"<span>\"></div>", 1, std::nullopt},
      // self-closing syntax closes only in SVG and MathML
      {"<svg><path/><path/><path/></svg>", 1, std::nullopt},
      {"<div/><div/><div/>", 2, "<div/><div/>"},
  };
  for (const GuardCase& c : cases) {
    EXPECT_EQ(flatten_deep_nesting(c.input, c.max_depth), c.expected) << c.input;
  }
}

TEST(DepthGuard, KeepsAllTextOfDeepInput) {
  std::string input = repeat("<div>t", 10000) + repeat("</div>", 10000);
  std::optional<std::string> out = flatten_deep_nesting(input, 100);
  ASSERT_TRUE(out);
  EXPECT_EQ(*out, repeat("<div>t", 100) + repeat("t", 9900) + repeat("</div>", 100));
}

}  // namespace
}  // namespace scrivly::html
