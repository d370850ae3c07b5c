// Input from outside that would hurt a naive engine: deep nesting, patterns that explode on a
// backtracking matcher, self-referencing variables, runaway replacements.

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "ruvesta/analyzer/analyzer_manager.h"

namespace scrivly::ruvesta {
namespace {

constexpr std::size_t kDeep = 100000;

// Repeats open and close kDeep times around inner. The size is reserved exactly: for the div page
// below that is 100000 * (5 + 6) + 19 = 1100019 bytes.
std::string nested(std::string_view open, std::string_view inner, std::string_view close) {
  std::string text;
  text.reserve(kDeep * (open.size() + close.size()) + inner.size());
  for (std::size_t i = 0; i < kDeep; ++i) text += open;
  text += inner;
  for (std::size_t i = 0; i < kDeep; ++i) text += close;
  return text;
}

TEST(HostileInputTest, DeeplyNestedHtml) {
  AnalyzerManager m = AnalyzerManager::create().value();
  const std::string page = nested("<div>", "<p class=x>deep</p>", "</div>");
  EXPECT_EQ(*m.get_string("@css:.x@text", page), "deep");
  // The default syntax has to cope with the same depth and find the same element as the CSS rule
  // above.
  EXPECT_EQ(*m.get_string("class.x@text", page), "deep");
  auto html = m.get_string("@css:body@html", page);
  ASSERT_TRUE(html.ok());
  // The html value turns block tags into line breaks, so the test looks for the text instead of
  // comparing the whole string.
  EXPECT_NE(html->find("deep"), std::string::npos);
  auto items = m.get_string_list("@css:p", page);
  ASSERT_TRUE(items.ok());
  // Elements are written out again from the parsed tree, which is why the unquoted class=x comes
  // back with quotes.
  EXPECT_EQ(*items, std::vector<std::string>{"<p class=\"x\">deep</p>"});
  const std::string spans = nested("<span>", "s", "</span>");
  EXPECT_EQ(*m.get_string("@css:body@text", spans), "s");
}

TEST(HostileInputTest, DeeplyNestedJsonIsRefused) {
  AnalyzerManager m = AnalyzerManager::create().value();
  // Both texts are balanced, well-formed JSON, one of arrays and one of objects, so depth alone is
  // the reason for the refusal.
  for (const std::string& text : {nested("[", "1", "]"), nested("{\"a\":", "1", "}")}) {
    auto value = m.get_string("$.a", text);
    ASSERT_FALSE(value.ok());
    EXPECT_EQ(value.error().kind(), BookSourceErrorKind::Json);
    EXPECT_EQ(m.get_string_list("$.a", text).error().kind(), BookSourceErrorKind::Json);
  }
}

TEST(HostileInputTest, BacktrackingPatternRunsInLinearTime) {
  AnalyzerManager m = AnalyzerManager::create().value();
  const std::string text(100000, 'a');
  const std::string page = "<p>" + text + "!</p>";
  const auto start = std::chrono::steady_clock::now();
  // The "!" after the run of a's keeps $ from matching, and the second pattern finds no b. A
  // backtracking matcher would try exponentially many ways to split the run before giving up.
  // Without a match the text must come back unchanged.
  auto value = m.get_string("@css:p@text##(a+)+$##X", page);
  auto nested_value = m.get_string("@css:p@text##(a|aa)*b", page);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(value.ok()) << value.error().debug();
  EXPECT_EQ(*value, text + "!");
  ASSERT_TRUE(nested_value.ok());
  EXPECT_EQ(*nested_value, text + "!");
  // The bound is generous so that a slow machine still passes, while exponential work could not
  // finish within it.
  EXPECT_LT(elapsed, std::chrono::seconds(5));
}

TEST(HostileInputTest, SelfReferencingReadStopsAtTheNestingLimit) {
  AnalyzerManager m = AnalyzerManager::create().value();
  // The space keeps the brace that closes k apart from the pair that closes the template.
  const std::string page = "<p class=v>{{@get:{k} }}</p>";
  ASSERT_TRUE(m.get_string("@put:{k:@css:p.v@text}", page).ok());
  // The stored value is the raw template; it is evaluated when k is read, and that evaluation
  // reads k again.
  EXPECT_EQ(m.variables().at("k"), "{{@get:{k} }}");
  auto value = m.get_string("@get:{k}", page);
  ASSERT_FALSE(value.ok());
  EXPECT_EQ(value.error().debug(), "OtherError(rule nesting deeper than 16 levels)");
}

// Stores k0..k(links-1) each holding a template that reads the next key, and the last key the
// rule @css:h1@text; reading k0 then nests `links` evaluations deep.
EngineResult<std::string> read_chain(AnalyzerManager& m, int links) {
  std::string page = "<h1>end</h1>";
  for (int i = 0; i < links; ++i) {
    page += "<p class=k" + std::to_string(i) + ">{{@get:{k" + std::to_string(i + 1) + "} }}</p>";
  }
  page += "<p class=k" + std::to_string(links) + ">@css:h1@text</p>";
  // The loop includes links itself, because the last key holds the rule that ends the chain. For
  // k0 the stored rule is "@put:{k0:@css:p.k0@text}".
  for (int i = 0; i <= links; ++i) {
    std::string key = "k";
    key += std::to_string(i);
    std::string store = "@put:{";
    store.append(key).append(":@css:p.").append(key).append("@text}");
    // EXPECT is used because ASSERT cannot return from a function that has a result.
    EXPECT_TRUE(m.get_string(store, page).ok());
  }
  return m.get_string("@get:{k0}", page);
}

TEST(HostileInputTest, NestingUpToTheLimitStillWorks) {
  AnalyzerManager m = AnalyzerManager::create().value();
  auto at_limit = read_chain(m, 16);
  ASSERT_TRUE(at_limit.ok()) << at_limit.error().debug();
  EXPECT_EQ(*at_limit, "end");
  // The same manager is reused: this call overwrites k0 to k16, so k16 now leads on to the new k17
  // instead of ending the chain.
  auto past_limit = read_chain(m, 17);
  ASSERT_FALSE(past_limit.ok());
  EXPECT_EQ(past_limit.error().display(), "rule nesting deeper than 16 levels");
}

TEST(HostileInputTest, ReplacementOutputPast32MiBFails) {
  AnalyzerManager m = AnalyzerManager::create().value();
  const std::string page = "<p>" + std::string(1 << 20, 'a') + "</p>";
  // Each of the 1048576 a's becomes 40 b's, which would make 41943040 bytes and passes the limit
  // of 33554432, although the input is only about 1 MiB.
  auto value = m.get_string("@css:p@text##a##" + std::string(40, 'b'), page);
  ASSERT_FALSE(value.ok());
  EXPECT_EQ(value.error().kind(), BookSourceErrorKind::Regex);
  EXPECT_EQ(value.error().display(), "replacement output exceeds 33554432 bytes");
}

}  // namespace
}  // namespace scrivly::ruvesta
