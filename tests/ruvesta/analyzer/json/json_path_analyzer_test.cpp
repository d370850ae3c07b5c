/*
 * Runs JSON path rules against a small book document and pins the texts, element lists and errors
 * that come back. Several tests parse the shared sample through books(); the others hand their own
 * content to parse, which must succeed before a rule can be asked. Three error kinds are kept
 * apart: Json for content that cannot be read, JsonPath for a rule that cannot be read, and
 * OtherError for a selection without a plain text.
 */
#include "ruvesta/analyzer/json/json_path_analyzer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace scrivly::ruvesta {
namespace {

// The ids under data are numbers and those in the outer list are strings, so a result shows which
// list a rule reached. For `$..id` the answer "1" means that data is walked before the outer list.
constexpr std::string_view kBooks = R"({
  "data": {"title": "Book \"One\"", "count": 42, "ratio": 2.5, "done": true, "none": null,
           "html": "<p>x</p>", "list": [{"id": 1}, {"id": 2}, {"id": 3}], "nested": [[1, 2]]},
  "list": [{"id": "a"}, {"id": "b"}, {"id": "c"}]
})";

JsonPathAnalyzer books() { return JsonPathAnalyzer::parse(kBooks).value(); }

struct StringCase {
  std::string rule;
  std::string text;  // empty: fails with Invalid value type
};

TEST(JsonPathAnalyzerTest, GetStringTakesTheFirstSelectedValue) {
  // The first match decides: `$.list[*].id` selects a, b and c and gives "a". A string loses its
  // JSON quotes and escapes. Null, objects, arrays and an empty selection all end in the same
  // error.
  const std::vector<StringCase> cases = {
      {"$.data.title", "Book \"One\""},
      {"$.data.count", "42"},
      {"$.data.ratio", "2.5"},
      {"$.data.done", "true"},
      {"$.list[*].id", "a"},
      {"$..id", "1"},
      {"$.data.none", ""},
      {"$.data", ""},
      {"$.data.list", ""},
      {"$.missing", ""},
      {"$.list[9]", ""},
  };
  const JsonPathAnalyzer analyzer = books();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    auto text = analyzer.get_string(c.rule);
    if (c.text.empty()) {
      ASSERT_FALSE(text.ok());
      EXPECT_EQ(text.error().kind(), BookSourceErrorKind::OtherError);
      EXPECT_EQ(text.error().display(), "Invalid value type");
    } else {
      ASSERT_TRUE(text.ok()) << text.error().debug();
      EXPECT_EQ(*text, c.text);
    }
  }
}

struct ElementsCase {
  std::string rule;
  std::vector<std::string> elements;
};

TEST(JsonPathAnalyzerTest, GetElementsGivesCompactJsonTexts) {
  // A missing path and a stored null both give the one text "null", so the result does not tell
  // them apart. `$.data.nested` selects [[1,2]], and opening that once leaves the single element
  // [1,2].
  const std::vector<ElementsCase> cases = {
      {"$.data.title", {"\"Book \\\"One\\\"\""}},
      {"$.list[*].id", {"\"a\"", "\"b\"", "\"c\""}},
      // A single selected array is opened up, so these two agree.
      {"$.data.list", {"{\"id\":1}", "{\"id\":2}", "{\"id\":3}"}},
      {"$.data.list[*]", {"{\"id\":1}", "{\"id\":2}", "{\"id\":3}"}},
      // Only one level is opened.
      {"$.data.nested", {"[1,2]"}},
      {"$.missing", {"null"}},
      {"$.data.none", {"null"}},
  };
  const JsonPathAnalyzer analyzer = books();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    auto elements = analyzer.get_elements(c.rule);
    ASSERT_TRUE(elements.ok()) << elements.error().debug();
    EXPECT_EQ(*elements, c.elements);
  }
}

TEST(JsonPathAnalyzerTest, ElementTextsAreWrittenAsTheJsonWriterWritesThem) {
  const JsonPathAnalyzer analyzer =
      JsonPathAnalyzer::parse(R"({"v": [1e20, 1.0, 1.5e-7, -5, 18446744073709551615, -0, "\u001f\u00e9/\"", {"b": 1, "a": [true, null]}]})")
          .value();
  const std::vector<std::string> expected = {"1e20", "1.0", "1.5e-7", "-5", "18446744073709551615", "-0.0",
                                             "\"\\u001fé/\\\"\"", "{\"a\":[true,null],\"b\":1}"};
  EXPECT_EQ(*analyzer.get_elements("$.v"), expected);
  EXPECT_EQ(*analyzer.get_string("$.v[0]"), "1e20");
  EXPECT_EQ(*analyzer.get_string("$.v[5]"), "-0.0");
}

TEST(JsonPathAnalyzerTest, RepeatedKeyKeepsTheLastValue) {
  EXPECT_EQ(*JsonPathAnalyzer::parse(R"({"a": 1, "a": "two"})")->get_string("$.a"), "two");
}

TEST(JsonPathAnalyzerTest, QueryGivesAnArrayOrNull) {
  const JsonPathAnalyzer analyzer = books();
  // Matches come wrapped in an array, while a rule without a match gives null and not an empty
  // array.
  EXPECT_EQ(*analyzer.query("$.list[*].id"), nlohmann::json::parse(R"(["a","b","c"])"));
  EXPECT_TRUE(analyzer.query("$.nothing")->is_null());
}

TEST(JsonPathAnalyzerTest, UnparsablePathFailsWithJsonPath) {
  const JsonPathAnalyzer analyzer = books();
  for (std::string_view rule : {"data.name", "$.list[", ""}) {
    SCOPED_TRACE(rule);
    EXPECT_EQ(analyzer.get_string(rule).error().kind(), BookSourceErrorKind::JsonPath);
    EXPECT_EQ(analyzer.get_elements(rule).error().kind(), BookSourceErrorKind::JsonPath);
  }
}

TEST(JsonPathAnalyzerTest, ContentErrorsAreTheJsonReadersMessages) {
  struct Case {
    std::string content;
    std::string display;
  };
  // Columns count from 1: in `{"a":1} trailing` the object fills seven columns and the space is
  // the eighth, so the stray t is at 9. Empty content reports column 0. The bracket cases mark the
  // nesting limit: 128 levels pass, and the 129th bracket is refused at its own column.
  const std::vector<Case> cases = {
      {"<html><body>x</body></html>", "expected value at line 1 column 1"},
      {"{\"a\":1} trailing", "trailing characters at line 1 column 9"},
      {"", "EOF while parsing a value at line 1 column 0"},
      {"[1,\n2", "EOF while parsing a list at line 2 column 1"},
      {"{\"a\" 1}", "expected `:` at line 1 column 6"},
      {std::string(128, '[') + std::string(128, ']'), ""},
      {std::string(129, '[') + std::string(129, ']'), "recursion limit exceeded at line 1 column 129"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content.substr(0, 30));
    auto analyzer = JsonPathAnalyzer::parse(c.content);
    if (c.display.empty()) {
      EXPECT_TRUE(analyzer.ok()) << analyzer.error().display();
      continue;
    }
    ASSERT_FALSE(analyzer.ok());
    EXPECT_EQ(analyzer.error().kind(), BookSourceErrorKind::Json);
    EXPECT_EQ(analyzer.error().display(), c.display);
  }
}

TEST(JsonPathAnalyzerTest, ContentThatIsNoJsonFailsWithJson) {
  for (std::string_view content : {"<html><body>x</body></html>", "{\"a\":1} trailing", ""}) {
    SCOPED_TRACE(content);
    auto analyzer = JsonPathAnalyzer::parse(content);
    ASSERT_FALSE(analyzer.ok());
    EXPECT_EQ(analyzer.error().kind(), BookSourceErrorKind::Json);
    EXPECT_NE(analyzer.error().display().find(" at line 1 column "), std::string::npos) << analyzer.error().display();
  }
  EXPECT_TRUE(JsonPathAnalyzer::parse("  [1]\n ").ok());
}

TEST(JsonPathAnalyzerTest, DeepNestingIsRefusedWithoutRecursion) {
  // Far past the limit of 128, so a reader that made one call per level could exhaust the stack
  // instead of returning an error.
  const std::size_t depth = 100000;
  const std::string deep = std::string(depth, '[') + std::string(depth, ']');
  auto analyzer = JsonPathAnalyzer::parse(deep);
  ASSERT_FALSE(analyzer.ok());
  EXPECT_EQ(analyzer.error().kind(), BookSourceErrorKind::Json);
  const std::string objects = [&] {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) text += "{\"a\":";
    text += "1";
    text += std::string(depth, '}');
    return text;
  }();
  EXPECT_EQ(JsonPathAnalyzer::parse(objects).error().kind(), BookSourceErrorKind::Json);
}

}  // namespace
}  // namespace scrivly::ruvesta
