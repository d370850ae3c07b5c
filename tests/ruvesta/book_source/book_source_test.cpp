/*
 * Checks that a BookSource is read, refused and written back the same way through two routes:
 * straight from text, and from an already parsed nlohmann::json value. The helpers read_text and
 * read_value stand for the two routes, and minimal_with builds variants of the minimal sample by
 * changing one key. The routes differ in a few places that the tests pin down: a text error
 * carries a position, a repeated record key fails in text only, and a parsed value is visited in
 * sorted key order. Written output lists all keys in declaration order, which also makes it the
 * source for the array form.
 */
#include "ruvesta/book_source/book_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/json/json.h"
#include "ruvesta/book_source/sample_sources.h"

namespace scrivly::ruvesta {
namespace {

// A failed read is recorded without stopping the test, and a default BookSource is returned so
// that the caller's comparisons can still run.
BookSource read_text(const std::string& text) {
  auto source = json::from_text<BookSource>(text);
  EXPECT_TRUE(source.ok()) << source.error().display();
  return source ? std::move(source).value() : BookSource{};
}

BookSource read_value(const std::string& text) {
  auto source = json::from_value<BookSource>(nlohmann::json::parse(text));
  EXPECT_TRUE(source.ok()) << source.error().display();
  return source ? std::move(source).value() : BookSource{};
}

// The minimal sample with `key` replaced by `value` (a JSON text), or removed when empty.
std::string minimal_with(const std::string& key, const std::string& value) {
  // The ordered type keeps the sample's key order; plain nlohmann::json would sort the keys and
  // change which fault is met first in the text.
  nlohmann::ordered_json object = nlohmann::ordered_json::parse(samples::kMinimalSource);
  if (value.empty()) {
    object.erase(key);
  } else {
    // An existing key keeps its place, while a new one such as `enabled` is added at the end. The
    // value is parsed as JSON, so a string needs its own quotes: `"5"` with quotes is a string and
    // `5` a number.
    object[key] = nlohmann::ordered_json::parse(value);
  }
  return object.dump(2);
}

TEST(BookSource, RequiredKeysAloneAreWrittenBackWithEveryKey) {
  const BookSource source = read_text(samples::kMinimalSource);
  EXPECT_EQ(source, read_value(samples::kMinimalSource));
  EXPECT_EQ(source.book_source_name, "示例书源");
  EXPECT_FALSE(source.explore_url.has_value());
  // The sample has no httpConfig key, and leaving it out gives the default settings. Writing null
  // for it is refused, as the table of refusals shows.
  EXPECT_EQ(source.http_config, HttpConfig{});
  // Absent optional keys are written as null and absent optional rules as empty strings, so the
  // output has the full set of keys even when the input did not.
  EXPECT_EQ(json::to_text(source).value(), R"({
  "bookSourceGroup": "group",
  "bookSourceName": "示例书源",
  "bookSourceUrl": "https://example.com",
  "lastUpdateTime": 1700000000000,
  "searchUrl": "/search?q={{key}}",
  "exploreUrl": null,
  "ruleExploreItem": null,
  "header": null,
  "respondTime": null,
  "httpConfig": {
    "timeout": null,
    "header": null,
    "rateLimit": null
  },
  "ruleBookInfo": {
    "name": "h1@text",
    "author": ".author@text",
    "coverUrl": "",
    "intro": "",
    "kind": "",
    "lastChapter": "",
    "tocUrl": "",
    "wordCount": ""
  },
  "ruleContent": {
    "content": "#content@text"
  },
  "ruleExplore": null,
  "ruleSearch": {
    "bookList": ".book",
    "bookUrl": "a@href",
    "name": "",
    "author": "",
    "coverUrl": "",
    "intro": "",
    "kind": "",
    "lastChapter": "",
    "tocUrl": "",
    "wordCount": ""
  },
  "ruleToc": {
    "chapterList": "li",
    "chapterName": "a@text",
    "chapterUrl": "a@href"
  }
})");
}

TEST(BookSource, EveryKeySurvivesAWriteAndBothReadingModes) {
  const BookSource source = read_text(samples::kFullSource);
  EXPECT_EQ(source, read_value(samples::kFullSource));
  // This is the largest u64 value; passing through a signed integer or a double on the way would
  // change it.
  EXPECT_EQ(source.last_update_time, 18446744073709551615u);
  // The header is a string that happens to hold JSON, so it must come back as text and not as an
  // object.
  EXPECT_EQ(source.header, R"({"X-Token": "abc"})");
  ASSERT_TRUE(source.http_config.rate_limit.has_value());
  EXPECT_EQ(source.http_config.rate_limit->fill_duration, 0.5);
  EXPECT_EQ(std::get<RuleContentMore>(source.rule_content).start, 2u);
  // In JSON the book rules sit beside bookList and bookUrl in one object, but in memory they are
  // grouped under info.
  EXPECT_EQ(source.rule_search.info.toc_url, "t");

  const std::string written = json::to_text(source).value();
  EXPECT_EQ(read_text(written), source);
  EXPECT_EQ(read_value(written), source);
  EXPECT_NE(written.find(R"("rateLimit": {
      "maxCount": 3,
      "fillDuration": 0.5
    })"),
            std::string::npos)
      << written;
  EXPECT_NE(written.find(R"("start": 2,)"), std::string::npos);
}

TEST(BookSource, ReadsOptionalNullsAndIntegerFillDurations) {
  const BookSource source = read_text(minimal_with(
      "httpConfig", R"({"timeout": null, "header": null, "rateLimit": {"maxCount": 3, "fillDuration": 2}})"));
  // The integer 2 is accepted for a floating-point field and then written as 2.0, so the text
  // changes while the value stays equal.
  EXPECT_EQ(source.http_config.rate_limit, (RateLimit{3, 2.0}));
  EXPECT_NE(json::to_text(source).value().find(R"("fillDuration": 2.0)"), std::string::npos);
  EXPECT_EQ(read_text(minimal_with("httpConfig", "{}")).http_config, HttpConfig{});
  EXPECT_FALSE(read_text(minimal_with("respondTime", "null")).respond_time.has_value());
  EXPECT_FALSE(read_text(minimal_with("ruleExplore", "null")).rule_explore.has_value());
  EXPECT_FALSE(read_text(minimal_with("ruleExploreItem", "null")).rule_explore_item.has_value());
  const BookSource with_headers = read_value(minimal_with("httpConfig", R"({"header": {"A": "1", "B": "2"}})"));
  EXPECT_EQ(with_headers.http_config.header, (std::map<std::string, std::string>{{"A", "1"}, {"B", "2"}}));
  std::string text = samples::kMinimalSource;
  // Inserted directly after the opening brace, with a trailing comma to join it to the first key.
  // The text is edited by hand because a JSON object type could not hold the key A twice.
  text.insert(1, R"("httpConfig": {"header": {"A": "1", "A": "2"}},)");
  const BookSource repeated = read_text(text);
  // Header names are map entries and not record fields, so a repeat replaces the earlier value
  // instead of failing as a repeated record key does.
  EXPECT_EQ(repeated.http_config.header, (std::map<std::string, std::string>{{"A", "2"}})) << "the later value wins";
}

TEST(BookSource, RefusalsNameTheFaultInBothModes) {
  struct Case {
    std::string text;
    std::string message;
  };
  // An empty second argument removes the key, which is how the first case gets its missing field.
  // Null is accepted for optional settings but refused for httpConfig, ruleToc and plain numbers.
  // Arrays can stand for HttpConfig and RateLimit, where too few elements give a length error;
  // ruleSearch and ruleExplore refuse the array form outright.
  const std::vector<Case> cases = {
      {minimal_with("bookSourceName", ""), "missing field `bookSourceName`"},
      {minimal_with("lastUpdateTime", "-1"), "invalid value: integer `-1`, expected u64"},
      {minimal_with("lastUpdateTime", "1.5"), "invalid type: floating point `1.5`, expected u64"},
      {minimal_with("lastUpdateTime", R"("5")"), R"(invalid type: string "5", expected u64)"},
      {minimal_with("httpConfig", "null"), "invalid type: null, expected struct HttpConfig"},
      {minimal_with("httpConfig", R"({"rateLimit": {}})"), "missing field `maxCount`"},
      {minimal_with("httpConfig", R"({"rateLimit": {"maxCount": 3}})"), "missing field `fillDuration`"},
      {minimal_with("httpConfig", R"({"rateLimit": {"maxCount": 3, "fillDuration": "1"}})"),
       R"(invalid type: string "1", expected f64)"},
      {minimal_with("httpConfig", R"({"header": {"A": 1}})"), "invalid type: integer `1`, expected a string"},
      {minimal_with("httpConfig", R"({"header": ["A"]})"), "invalid type: sequence, expected a map"},
      {minimal_with("ruleToc", "null"), "invalid type: null, expected struct RuleToc"},
      {minimal_with("lastUpdateTime", "null"), "invalid type: null, expected u64"},
      {minimal_with("respondTime", "-1"), "invalid value: integer `-1`, expected u64"},
      {minimal_with("header", "5"), "invalid type: integer `5`, expected a string"},
      {minimal_with("httpConfig", R"({"timeout": -5})"), "invalid value: integer `-5`, expected u64"},
      {minimal_with("httpConfig", R"({"rateLimit": "x"})"), R"(invalid type: string "x", expected struct RateLimit)"},
      {minimal_with("httpConfig", R"({"rateLimit": {"maxCount": 3, "fillDuration": null}})"),
       "invalid type: null, expected f64"},
      {minimal_with("httpConfig", "[]"), "invalid length 0, expected struct HttpConfig with 3 elements"},
      {minimal_with("httpConfig", R"({"rateLimit": [3]})"), "invalid length 1, expected struct RateLimit with 2 elements"},
      {minimal_with("ruleSearch", R"({"bookList": "", "bookUrl": "", "author": ""})"), "missing field `name`"},
      {minimal_with("ruleSearch", R"({"bookList": "", "bookUrl": "", "name": "", "author": "", "coverUrl": null})"),
       "invalid type: null, expected a string"},
      {minimal_with("ruleExplore", R"(["", "", "", ""])"), "invalid type: sequence, expected struct RuleSearch"},
      {minimal_with("ruleContent", "{}"), "data did not match any variant of untagged enum RuleContent"},
      {minimal_with("exploreUrl", "1"), "invalid type: integer `1`, expected a string"},
      {R"(["a", "b", "c"])", "invalid length 3, expected struct BookSource with 15 elements"},
      {"5", "invalid type: integer `5`, expected struct BookSource"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto from_text = json::from_text<BookSource>(c.text);
    ASSERT_FALSE(from_text.ok());
    EXPECT_EQ(from_text.error().message(), c.message);
    // The position is checked just for object texts; the array and the bare number are compared by
    // message alone.
    if (c.text.front() == '{') {
      EXPECT_TRUE(from_text.error().position().has_value()) << "a text error names its line and column";
    }
    auto from_value = json::from_value<BookSource>(nlohmann::json::parse(c.text));
    ASSERT_FALSE(from_value.ok());
    EXPECT_EQ(from_value.error().message(), c.message);
    // A parsed value no longer knows where it stood in the text, so there is no position to
    // report.
    EXPECT_FALSE(from_value.error().position().has_value());
  }
}

TEST(BookSource, TheFirstMissingKeyInDeclarationOrderIsNamed) {
  nlohmann::ordered_json object = nlohmann::ordered_json::parse(samples::kMinimalSource);
  // Two keys are removed so that the order of the check matters: bookSourceGroup is declared first
  // and must be the one named.
  object.erase("bookSourceGroup");
  object.erase("ruleToc");
  auto read = json::from_text<BookSource>(object.dump());
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error().message(), "missing field `bookSourceGroup`");
}

TEST(BookSource, ARepeatedKeyFailsInTextButTheLastValueWinsInAParsedValue) {
  std::string text = samples::kMinimalSource;
  // The extra pair goes in front of the last closing brace, starting with a comma because it
  // follows the sample's final key.
  text.insert(text.rfind('}'), ",\n  \"searchUrl\": \"/later\"\n");
  auto from_text = json::from_text<BookSource>(text);
  ASSERT_FALSE(from_text.ok());
  // Column 13 is the closing quote of the repeated key: two spaces plus the eleven characters of
  // "searchUrl" with quotes. The repeat is thus reported before its value is read.
  EXPECT_EQ(from_text.error().display(), "duplicate field `searchUrl` at line 12 column 13");
  EXPECT_EQ(read_value(text).search_url, "/later");
}

TEST(BookSource, AParsedValueIsReadInTheByteOrderOfItsKeys) {
  // searchUrl is put in first with a wrong type, and the loop below skips the sample's own
  // searchUrl so that this 1 is not overwritten.
  nlohmann::ordered_json object = {{"searchUrl", 1}};
  const nlohmann::ordered_json minimal = nlohmann::ordered_json::parse(samples::kMinimalSource);
  for (const auto& [key, value] : minimal.items()) {
    if (key != "searchUrl") object[key] = value;
  }
  // A second fault of the same kind with a different number, so the message tells which key was
  // reached first.
  object["bookSourceName"] = 2;
  EXPECT_EQ(json::from_text<BookSource>(object.dump()).error().message(), "invalid type: integer `1`, expected a string")
      << "text order: searchUrl comes first";
  EXPECT_EQ(json::from_value<BookSource>(nlohmann::json::parse(object.dump())).error().message(),
            "invalid type: integer `2`, expected a string")
      << "key order: bookSourceName sorts before searchUrl";
}

TEST(BookSource, NestedSettingsAlsoReadFromArrays) {
  // Elements are taken in the order timeout, header, rateLimit, and the nested limit may itself be
  // an array: 3 is the count and 0.5 the duration.
  const BookSource source = read_text(minimal_with("httpConfig", R"([5, {"A": "b"}, [3, 0.5]])"));
  EXPECT_EQ(source.http_config,
            (HttpConfig{5, std::map<std::string, std::string>{{"A", "b"}}, RateLimit{3, 0.5}}));
  EXPECT_EQ(read_value(minimal_with("httpConfig", "[null, null, null]")).http_config, HttpConfig{});
  EXPECT_NE(json::from_text<BookSource>(minimal_with("httpConfig", "[null, null, null, null]")).error().message(), "")
      << "surplus elements";

  // Because writing emits every key in declaration order, the values of the written object form a
  // valid array of 15 elements. One element more must be refused in both modes.
  nlohmann::ordered_json as_array = nlohmann::ordered_json::array();
  const nlohmann::ordered_json written = nlohmann::ordered_json::parse(json::to_text(source).value());
  for (const auto& [key, value] : written.items()) as_array.push_back(value);
  EXPECT_EQ(read_text(as_array.dump()), source);
  as_array.push_back("surplus");
  EXPECT_FALSE(json::from_text<BookSource>(as_array.dump()).ok());
  EXPECT_FALSE(json::from_value<BookSource>(nlohmann::json::parse(as_array.dump())).ok());
}

TEST(BookSource, AFaultInTheSearchRulesNamesItsPlaceInText) {
  auto read = json::from_text<BookSource>(minimal_with("ruleSearch", R"({"bookList": "", "bookUrl": "", "author": ""})"));
  ASSERT_FALSE(read.ok());
  EXPECT_TRUE(read.error().position().has_value()) << read.error().display();
}

TEST(BookSource, UnknownKeysAreSkippedAndNotWrittenBack) {
  // The unknown value is nested on purpose: the reader has to skip all of it to find the next key
  // or the end of the object.
  const BookSource source = read_text(minimal_with("enabled", R"({"deep": [1, 2, {"x": null}]})"));
  EXPECT_EQ(source, read_text(samples::kMinimalSource));
  EXPECT_EQ(json::to_text(source).value().find("enabled"), std::string::npos);
}

TEST(BookSource, ArrayFormTakesTheValuesInKeyOrder) {
  const BookSource source = read_text(samples::kFullSource);
  nlohmann::ordered_json as_array = nlohmann::ordered_json::array();
  nlohmann::ordered_json written = nlohmann::ordered_json::parse(json::to_text(source).value());
  for (auto& [key, value] : written.items()) as_array.push_back(value);
  EXPECT_EQ(read_text(as_array.dump()), source);
  EXPECT_EQ(read_value(as_array.dump()), source);
  // Ten values are kept, up to and including httpConfig, so the read runs out where ruleBookInfo
  // is due.
  as_array.erase(as_array.begin() + 10, as_array.end());
  auto short_array = json::from_text<BookSource>(as_array.dump());
  ASSERT_FALSE(short_array.ok());
  EXPECT_EQ(short_array.error().message(), "invalid length 10, expected struct BookSource with 15 elements");
}

TEST(BookSource, ARuleContentFaultInTextNamesItsPlace) {
  auto read = json::from_text<BookSource>(minimal_with("ruleContent", R"({"content": 5})"));
  ASSERT_FALSE(read.ok());
  EXPECT_TRUE(read.error().position().has_value());
  // Searching backwards from index 0 can match at the start alone, so this tests for a prefix and
  // leaves the line and column open.
  EXPECT_EQ(read.error().display().rfind("data did not match any variant of untagged enum RuleContent at line ", 0), 0u)
      << read.error().display();
}

}  // namespace
}  // namespace scrivly::ruvesta
