/*
 * Checks which analyzer parse_content builds and what it demands of the content. The kind passed
 * in decides the result, so one HTML string serves both the Html and the Default analyzer, while
 * JsonPath needs valid JSON and otherwise fails with a Json error. List reading is then compared
 * across the three kinds.
 */
#include "ruvesta/analyzer/analyzer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace scrivly::ruvesta {
namespace {

TEST(AnalyzerTest, ParseContentBuildsTheAnalyzerOfTheKind) {
  const std::string html = "<p>a</p><p>b</p>";
  for (AnalyzerKind kind : {AnalyzerKind::Html, AnalyzerKind::Default}) {
    auto analyzer = parse_content(kind, html);
    ASSERT_TRUE(analyzer.ok());
    EXPECT_EQ(analyzer->kind(), kind);
  }
  auto json = parse_content(AnalyzerKind::JsonPath, R"({"a": "x"})");
  ASSERT_TRUE(json.ok());
  EXPECT_EQ(json->kind(), AnalyzerKind::JsonPath);
  EXPECT_EQ(*json->get_string("$.a"), "x");
  // HTML is only read by the operations, JSON at once.
  EXPECT_TRUE(parse_content(AnalyzerKind::Html, "{").ok());
  EXPECT_EQ(parse_content(AnalyzerKind::JsonPath, html).error().kind(), BookSourceErrorKind::Json);
}

TEST(AnalyzerTest, OnlyTheCssAnalyzerGivesAStringList) {
  const std::string html = "<p>a</p><p>b</p>";
  EXPECT_EQ(*parse_content(AnalyzerKind::Html, html)->get_string_list("p@text"),
            (std::vector<std::string>{"a", "b"}));
  const std::vector<std::pair<AnalyzerKind, std::string>> others = {{AnalyzerKind::Default, html},
                                                                    {AnalyzerKind::JsonPath, "[1]"}};
  // Default and JsonPath get the same rule over different content, and both must answer with the
  // same fixed error.
  for (const auto& [kind, content] : others) {
    auto list = parse_content(kind, content)->get_string_list("tag.p@text");
    ASSERT_FALSE(list.ok());
    EXPECT_EQ(list.error().debug(), "OtherError(not implemented)");
  }
}

}  // namespace
}  // namespace scrivly::ruvesta
