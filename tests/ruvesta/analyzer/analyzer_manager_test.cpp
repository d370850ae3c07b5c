#include "ruvesta/analyzer/analyzer_manager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace scrivly::ruvesta {
namespace {

constexpr std::string_view kPage = R"(<html><head><title>T</title></head><body>
<div class="book-list"><ul>
  <li class="item" data-id="b1"><a href="/b/1">Book One</a><span class="author">Ann</span></li>
  <li class="item" data-id="b2"><a href="/b/2">Book Two</a><span class="author">Bob</span></li>
  <li class="item" data-id="b3"><a href="/b/3">Book Three</a><span class="author"></span></li>
</ul></div>
<h1>Head</h1><h2>Sub</h2>
<span class="next"><a href="/next">next</a></span>
<i class="name">key</i>
</body></html>)";

constexpr std::string_view kJson = R"({"data": {"html": "<p>x</p><p>y</p>", "title": "T1", "list": [{"id": "a"}, {"id": "b"}]}})";

AnalyzerManager manager() { return AnalyzerManager::create().value(); }

struct StringCase {
  std::string rule;
  std::string value;
};

TEST(AnalyzerManagerTest, GetStringOverHtml) {
  const std::vector<StringCase> cases = {
      {"", ""},
      {"@css:h1@text", "Head"},
      {"@css:.item a@text", "Book One  Book Two  Book Three"},
      {"class.item@tag.a@href", "/b/1  /b/2  /b/3"},
      {"class.item.1@data-id", "b2"},
      {"@css:.missing@text", ""},
      // "&&" joins non-empty parts with two spaces; "||" takes the first non-empty part.
      {"@css:h1@text&&h2@text", "Head  Sub"},
      {"@css:h1@text&&.missing@text&&h2@text", "Head  Sub"},
      {"@css:.missing@text||h2@text", "Sub"},
      {"@css:h1@text||h2@text", "Head"},
      {"@css:h1@text&&.missing@text||h2@text", "Head  Sub"},
      // Parts are not trimmed: "text " before the operator names an attribute, which is absent.
      {"@css:h1@text &&h2@text", "Sub"},
      {"@css:h2@text ||h1@text", "Head"},
      // A prefix after an operator starts a new step over the first step's text.
      {"@css:h1@text&&@css:h2@text", ""},
      // Steps: the second works on the first one's text.
      {"@css:.next@outerHtml@css:a@href", "/next"},
      // Replacement: a pattern alone deletes, "##" + text replaces, "$1" names a group.
      {"@css:h1@text##e", "Had"},
      {"@css:.item a@text##Book ##", "One  Two  Three"},
      {"@css:h1@text##(H)(e)##$2$1", "eHad"},
      {"@css:h1@text##a##b##c", "Heb##cd"},
      // An empty spec after "##" leaves the text as it is.
      {"@css:h1@text##", "Head"},
      // A replacement may name the whole match; the second application sees the first's output.
      {"@css:h1@text##e##$0$0", "Heeeead"},
      // A plain step's replacement runs twice.
      {"@css:h1@text##^##>", ">>Head"},
      // Results are trimmed before the replacement.
      {"@css:.author@text", "Ann  Bob"},
  };
  AnalyzerManager m = manager();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    auto value = m.get_string(c.rule, kPage);
    ASSERT_TRUE(value.ok()) << value.error().debug();
    EXPECT_EQ(*value, c.value);
  }
}

TEST(AnalyzerManagerTest, ReplacementRunsTwiceOnAPlainStep) {
  AnalyzerManager m = manager();
  EXPECT_EQ(*m.get_string("@css:p@text##ab", "<p>aabb</p>"), "");
}

TEST(AnalyzerManagerTest, GetStringOverJson) {
  const std::vector<StringCase> cases = {
      {"$.data.title", "T1"},
      {"@json:$.data.title", "T1"},
      {"$.data.list[*].id", "a"},
      {"@json:$.data.html@css:p@text", "x  y"},
      {"$.data.title&&$.data.list[1].id", "T1  b"},
      {"$.data.missing||$.data.title", ""},
  };
  AnalyzerManager m = manager();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    auto value = m.get_string(c.rule, kJson);
    if (c.value.empty()) {
      // The first alternative selects nothing, which fails before "||" tries the next.
      ASSERT_FALSE(value.ok());
      EXPECT_EQ(value.error().debug(), "OtherError(Invalid value type)");
      continue;
    }
    ASSERT_TRUE(value.ok()) << value.error().debug();
    EXPECT_EQ(*value, c.value);
  }
}

struct FailureCase {
  std::string rule;
  std::string content;
  BookSourceErrorKind kind;
  std::string display;  // empty: not checked
};

TEST(AnalyzerManagerTest, GetStringFailures) {
  const std::vector<FailureCase> cases = {
      {"$.data", std::string(kPage), BookSourceErrorKind::Json, ""},
      {"$.nothing", std::string(kJson), BookSourceErrorKind::OtherError, "Invalid value type"},
      {"$.data.list", std::string(kJson), BookSourceErrorKind::OtherError, "Invalid value type"},
      {"@json:data.title", std::string(kJson), BookSourceErrorKind::JsonPath, ""},
      // "||" inside a filter cuts the path before the engine sees it: the first half is unbalanced.
      {"$.data.list[?(@.id=='a'||@.id=='b')].id", std::string(kJson), BookSourceErrorKind::JsonPath, ""},
      {"@css:h1@text##(", std::string(kPage), BookSourceErrorKind::Regex, ""},
      {"@css:li[@text", std::string(kPage), BookSourceErrorKind::OtherError, "Unexpected EOL"},
      {"@get:{nokey}", std::string(kPage), BookSourceErrorKind::OtherError, "the value of key nokey is not found"},
      {"class.a.b.c.d@text", std::string(kPage), BookSourceErrorKind::OtherError, "Invalid rule: class.a.b.c.d"},
      {"tag.li[x]@text", std::string(kPage), BookSourceErrorKind::ParseError, "invalid digit found in string"},
      // A "##" spec holding a prefix is cut there: the rest is a JSON step over HTML.
      {"@css:h1@text##a@json:x", std::string(kPage), BookSourceErrorKind::Json, ""},
  };
  AnalyzerManager m = manager();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    auto value = m.get_string(c.rule, c.content);
    ASSERT_FALSE(value.ok()) << *value;
    EXPECT_EQ(value.error().kind(), c.kind) << value.error().debug();
    if (!c.display.empty()) {
      EXPECT_EQ(value.error().display(), c.display);
    }
  }
}

TEST(AnalyzerManagerTest, JsonStepOverContentThatIsNoJsonGivesTheReadersMessage) {
  const std::vector<FailureCase> cases = {
      {"$.data", std::string(kPage), BookSourceErrorKind::Json, "expected value at line 1 column 1"},
      {"$.a", R"({"a": 1} x)", BookSourceErrorKind::Json, "trailing characters at line 1 column 10"},
      {"$.a", "{\"a\": 1,\n}", BookSourceErrorKind::Json, "trailing comma at line 2 column 1"},
      {"$.a", "", BookSourceErrorKind::Json, "EOF while parsing a value at line 1 column 0"},
      {"$.a", R"({"a": 1e400})", BookSourceErrorKind::Json, "number out of range at line 1 column 11"},
      // The step after an Html step reads that step's text.
      {"@css:h1@text@json:$.a", std::string(kPage), BookSourceErrorKind::Json, "expected value at line 1 column 1"},
  };
  AnalyzerManager m = manager();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule + " over " + c.content.substr(0, 20));
    auto value = m.get_string(c.rule, c.content);
    ASSERT_FALSE(value.ok()) << *value;
    EXPECT_EQ(value.error().kind(), c.kind);
    EXPECT_EQ(value.error().display(), c.display);
    if (c.rule.starts_with("$")) {
      auto list = m.get_string_list(c.rule, c.content);
      ASSERT_FALSE(list.ok());
      EXPECT_EQ(list.error().display(), c.display);
    }
  }
  EXPECT_EQ(m.get_string("$.data", kPage).error().debug(), "Json(Error(\"expected value\", line: 1, column: 1))");
}

TEST(AnalyzerManagerTest, JsonContentNestsUpTo128Levels) {
  AnalyzerManager m = manager();
  const auto nested = [](std::size_t depth) { return std::string(depth, '[') + "\"x\"" + std::string(depth, ']'); };
  std::string deepest_path = "$";
  for (int i = 0; i < 128; ++i) deepest_path += "[0]";
  EXPECT_EQ(*m.get_string(deepest_path, nested(128)), "x");
  auto deeper = m.get_string("$", nested(129));
  ASSERT_FALSE(deeper.ok());
  EXPECT_EQ(deeper.error().display(), "recursion limit exceeded at line 1 column 129");
}

TEST(AnalyzerManagerTest, StoredValuesLastForTheManager) {
  AnalyzerManager m = manager();
  EXPECT_EQ(*m.get_string("@put:{bid:class.item.0@data-id}@css:h1@text", kPage), "Head");
  EXPECT_EQ(m.variables().at("bid"), "b1");
  // Read on a later rule, and on other content.
  EXPECT_EQ(*m.get_string("@css:li[data-id=@get:{bid}] a@text", kPage), "Book One");
  EXPECT_EQ(*m.get_string("@css:p[class=@get:{ bid }]@text", "<p class=b1>found</p>"), "found");
  // Key and value rule are trimmed; a later store of the same key wins.
  EXPECT_EQ(*m.get_string("@put:{ bid : @css:h2@text }@put:{bid:@css:h1@text}", kPage), "");
  EXPECT_EQ(m.variables().at("bid"), "Head");
  // A failing store ends the evaluation, but earlier stores stay.
  auto failed = m.get_string("@put:{k1:@css:h2@text}@put:{k2:@css:li[@text}@css:h1@text", kPage);
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(m.variables().at("k1"), "Sub");
  EXPECT_EQ(m.variables().count("k2"), 0u);
}

TEST(AnalyzerManagerTest, Templates) {
  const nlohmann::json vars = {{"key", "abc"}, {"page", 2}, {"none", nullptr}, {"list", {1}}};
  const std::vector<StringCase> cases = {
      {"/s?q={{key}}&p={{page}}", "/s?q=abc&p=2"},
      {"/s?q={{ key }}", "/s?q=abc"},
      {"{{@css:.next a@href}}?p={{page}}", "/next?p=2"},
      {"{{page-1}}", ""},
      {"{{key}}@css:h1@text", "abc@css:h1@text"},
      // A read inside the braces names the member.
      {"@put:{n:@css:.name@text}{{@get:{n}}}", "abc"},
      // "}}" before "{{": no template, evaluated as steps.
      {"}}@css:h1@text{{", ""},
  };
  AnalyzerManager m = manager();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    auto value = m.get_string(c.rule, kPage, vars);
    ASSERT_TRUE(value.ok()) << value.error().debug();
    EXPECT_EQ(*value, c.value);
  }
  for (std::string_view rule : {"{{none}}", "{{list}}"}) {
    auto value = m.get_string(rule, kPage, vars);
    ASSERT_FALSE(value.ok());
    EXPECT_EQ(value.error().debug(), "OtherError(Invalid value type)");
  }
  // Without a variables object every name is a rule.
  EXPECT_EQ(*m.get_string("x{{@css:h1@text}}y", kPage), "xHeady");
  EXPECT_EQ(*m.get_string("{{key}}", kPage, nlohmann::json::array()), "");
}

TEST(AnalyzerManagerTest, SplitRule) {
  struct Case {
    std::string rule;
    std::vector<RuleStep> steps;
  };
  using K = AnalyzerKind;
  const std::vector<Case> cases = {
      {"", {{"", "", K::Default}}},
      {"@css:.a@text", {{".a@text", "", K::Html}}},
      {"$.a@css:p@text", {{"$.a", "", K::JsonPath}, {"p@text", "", K::Html}}},
      {"@json:$.x##a##b", {{"$.x", "a##b", K::JsonPath}}},
      {"  $.a", {{"  $.a", "", K::JsonPath}}},
      {"tag.a@xpath://div", {{"tag.a", "", K::Default}, {"@xpath://div", "", K::Default}}},
      {"class.a##x@json:y", {{"class.a", "x", K::Default}, {"y", "", K::JsonPath}}},
      {" @css:.a", {{" ", "", K::Default}, {".a", "", K::Html}}},
      {"@regex:a@regexp:b@replace:c", {{"@regex:a", "", K::Default}, {"@regexp:b", "", K::Default},
                                       {"@replace:c", "", K::Default}}},
      {"@css:h1@text&&@css:h2@text", {{"h1@text&&", "", K::Html}, {"h2@text", "", K::Html}}},
      // The kind is chosen per step; a prefix at the very end gives an empty step.
      {"@css:.x@text@json:$.a@http:u", {{".x@text", "", K::Html}, {"$.a", "", K::JsonPath}, {"@http:u", "", K::Default}}},
      {"tag.a@css:", {{"tag.a", "", K::Default}, {"", "", K::Html}}},
      // Only "$" and the step prefixes choose the kind: "@CSS:" and a "$" later in a step do not.
      {"@CSS:a", {{"@CSS:a", "", K::Default}}},
      {"a$.b", {{"a$.b", "", K::Default}}},
      // "@json:" stays when the step only begins with white space and "$" (only the first step can).
      {" \t$.a##x", {{" \t$.a", "x", K::JsonPath}}},
      // "##" is looked for after the prefix is removed: "@css:##" has an empty rule.
      {"@css:##a", {{"", "a", K::Html}}},
  };
  const AnalyzerManager m = manager();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    EXPECT_EQ(*m.split_rule(c.rule), c.steps);
  }
}

struct ListCase {
  std::string rule;
  std::string content;
  std::vector<std::string> items;
};

TEST(AnalyzerManagerTest, GetStringList) {
  const std::string items_html =
      "<li class=\"item\" data-id=\"b1\"><a href=\"/b/1\">Book One</a><span class=\"author\">Ann</span></li>";
  const std::vector<ListCase> cases = {
      {"@css:.item a", std::string(kPage), {"<a href=\"/b/1\">Book One</a>", "<a href=\"/b/2\">Book Two</a>",
                                            "<a href=\"/b/3\">Book Three</a>"}},
      {"class.book-list@tag.li.0", std::string(kPage), {items_html}},
      {"@css:.item@css:a@css:a", std::string(kPage), {"<a href=\"/b/1\">Book One</a>", "<a href=\"/b/2\">Book Two</a>",
                                                      "<a href=\"/b/3\">Book Three</a>"}},
      {"@css:h1&&h2", std::string(kPage), {"<h1>Head</h1>", "<h2>Sub</h2>"}},
      {"@css:.missing||h2", std::string(kPage), {"<h2>Sub</h2>"}},
      {"@css:h2##Sub##X", std::string(kPage), {"<h2>Sub</h2>"}},
      {"@css:.missing", std::string(kPage), {""}},
      {"@css:.item@css:table", std::string(kPage), {""}},
      {"$.data.list", std::string(kJson), {"{\"id\":\"a\"}", "{\"id\":\"b\"}"}},
      {"$.data.list[*].id", std::string(kJson), {"\"a\"", "\"b\""}},
      {"$.data.missing", std::string(kJson), {"null"}},
      {"$.data.html@css:p", std::string(kJson), {"<p>x</p>", "<p>y</p>"}},
      // An element holding the marker comes back as several.
      {"@css:p", "<p>a_______split_______b</p>", {"<p>a", "b</p>"}},
  };
  const AnalyzerManager m = manager();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    auto items = m.get_string_list(c.rule, c.content);
    ASSERT_TRUE(items.ok()) << items.error().debug();
    EXPECT_EQ(*items, c.items);
  }
}

TEST(AnalyzerManagerTest, GetStringListHandlesNoStoresReadsOrTemplates) {
  AnalyzerManager m = manager();
  // "@put:{k:x}tag.h1" is one default-syntax step: its first part is the type word "put:{k:x}tag".
  auto items = m.get_string_list("@put:{k:x}tag.h1", kPage);
  ASSERT_TRUE(items.ok()) << items.error().debug();
  EXPECT_EQ(*items, std::vector<std::string>{"<h1>Head</h1>"});
  EXPECT_TRUE(m.variables().empty());
  // "@get:" is not replaced either, so a key never stored is no failure here.
  auto read = m.get_string_list("@css:h1&&.x@get:{never}", kPage);
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error().kind(), BookSourceErrorKind::OtherError);
  EXPECT_NE(read.error().display(), "the value of key never is not found");
}

TEST(AnalyzerManagerTest, AnalyzerKindValues) {
  EXPECT_EQ(static_cast<int>(AnalyzerKind::JsonPath), 0);
  EXPECT_EQ(static_cast<int>(AnalyzerKind::Html), 1);
  EXPECT_EQ(static_cast<int>(AnalyzerKind::Default), 2);
}

TEST(AnalyzerManagerTest, GetStringListFailures) {
  const AnalyzerManager m = manager();
  EXPECT_EQ(m.get_string_list("class.book-list@li", kPage).error().kind(), BookSourceErrorKind::OtherError);
  EXPECT_EQ(m.get_string_list("$.a", kPage).error().kind(), BookSourceErrorKind::Json);
  EXPECT_EQ(m.get_string_list("@css:li[", kPage).error().display(), "Unexpected EOL");
  EXPECT_EQ(m.get_string_list("$[", kJson).error().kind(), BookSourceErrorKind::JsonPath);
}

// Rules are compiled at their first evaluation and kept: a kept rule must give each later
// content its own result, fail again where it failed, and still not reach parts its operators
// skip.
TEST(AnalyzerManagerTest, KeptRulesServeEveryLaterEvaluation) {
  struct Case {
    std::string rule;
    std::string content;
    std::string value;  // "error: " + display for a failure
  };
  const std::vector<Case> cases = {
      {"@css:h1@text", "<h1>one</h1>", "one"},
      {"@css:h1@text", "<h1>two</h1>", "two"},
      {"tag.a.0@href", "<a href=/1>x</a>", "/1"},
      {"tag.a.0@href", "<a href=/2>x</a><a href=/3>y</a>", "/2"},
      {"$.a", R"({"a": "x"})", "x"},
      {"$.a", R"({"a": 2})", "2"},
      {"$.a", "<p>no json</p>", "error: expected value at line 1 column 1"},
      {"$.a", R"({"a": "y"})", "y"},
      // The part after "||" does not compile; it is reached only when the first part is empty.
      {"@css:h1@text||li[@text", "<h1>kept</h1>", "kept"},
      {"@css:h1@text||li[@text", "<p>no heading</p>", "error: Unexpected EOL"},
      {"@css:h1@text||li[@text", "<h1>again</h1>", "again"},
      {"@css:h1@text##(", "<h1>x</h1>", "error: regex parse error: missing ): ("},
      {"@css:h1@text##(", "<p></p>", "error: regex parse error: missing ): ("},
      {"@css:h1@text##o##0", "<h1>two</h1>", "tw0"},
      {"@css:h1@text##o##0", "<h1>too</h1>", "t00"},
  };
  AnalyzerManager m = manager();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule + " over " + c.content);
    auto value = m.get_string(c.rule, c.content);
    EXPECT_EQ(value ? *value : "error: " + value.error().display(), c.value);
  }
}

TEST(AnalyzerManagerTest, RulesThatReadStoredValuesFollowTheirChanges) {
  AnalyzerManager m = manager();
  for (const std::string id : {"b1", "b3", "b2"}) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(m.get_string("@put:{id:@css:i@text}", "<i>" + id + "</i>").ok());
    auto name = m.get_string("@css:li[data-id=@get:{id}] a@text", kPage);
    ASSERT_TRUE(name.ok()) << name.error().debug();
    EXPECT_EQ(*name, id == "b1" ? "Book One" : id == "b2" ? "Book Two" : "Book Three");
  }
}

TEST(AnalyzerManagerTest, KeptListRulesServeEveryLaterPage) {
  const AnalyzerManager m = manager();
  EXPECT_EQ(*m.get_string_list("@css:li", "<li>a</li><li>b</li>"), (std::vector<std::string>{"<li>a</li>", "<li>b</li>"}));
  EXPECT_EQ(*m.get_string_list("@css:li", "<li>c</li>"), (std::vector<std::string>{"<li>c</li>"}));
  EXPECT_EQ(*m.get_string_list("$.list", R"({"list": [1, 2]})"), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(*m.get_string_list("$.list", R"({"list": ["x"]})"), (std::vector<std::string>{"\"x\""}));
  // The same text as a value rule (a keyword: the first element's attribute "li") and as a list
  // rule (a selector): each use compiles its own form.
  AnalyzerManager both = manager();
  EXPECT_EQ(*both.get_string("@css:li", "<li li=x>a</li>"), "x");
  EXPECT_EQ(*both.get_string_list("@css:li", "<li li=y>a</li>"), (std::vector<std::string>{"<li li=\"y\">a</li>"}));
  EXPECT_EQ(*both.get_string("@css:li", "<li li=z>a</li>"), "z");
}

TEST(AnalyzerManagerTest, ItemRulesOverListElements) {
  AnalyzerManager m = manager();
  auto items = m.get_string_list("class.book-list@tag.li", kPage);
  ASSERT_TRUE(items.ok());
  std::vector<std::string> names;
  for (const std::string& item : *items) names.push_back(*m.get_string("tag.a@text", item));
  EXPECT_EQ(names, (std::vector<std::string>{"Book One", "Book Two", "Book Three"}));
  auto json_items = m.get_string_list("$.data.list", kJson);
  ASSERT_TRUE(json_items.ok());
  EXPECT_EQ(*m.get_string("$.id", json_items->back()), "b");
}

}  // namespace
}  // namespace scrivly::ruvesta
