// One record description read from text and from a parsed nlohmann::json value.

#include <gtest/gtest.h>

#include <string>

#include "platform/json/sample_records.h"

namespace {

using namespace sample;

// A history with an object item (keys out of order, an unknown key, null path) and an array item.
constexpr const char* kHistoryText = R"({
  "local_path": null,
  "ignored": {"deep": [1, 2, {"x": null}]},
  "histories": [
    ["/a.txt", {"title": "A", "percent": 50, "type": "Local", "current_chapter": "第一章", "book_source": "x"}],
    ["http://b", ["Network", "c", 1.5, "B", "源"]]
  ]
})";

// Aggregate values follow the member order of the structs (chapter, percent, title), not the key
// order of the text. `local_path` stays unset because the text gives null, and the integer 50 is
// expected as the double 50.0.
History expected_history() {
  History h;
  h.histories.emplace_back("/a.txt", LocalItem{"第一章", 50.0, "A"});
  h.histories.emplace_back("http://b", NetworkItem{"c", 1.5, "B", "源"});
  return h;
}

// The two items take different routes to the same variant. The first is an object whose "type" key
// comes third, so the tag must be found wherever it stands, and its "book_source" is skipped
// because LocalItem has no such field. The second is an array: its first element "Network" is the
// tag, and the rest fill the fields in described order.
TEST(ReadingModes, SameRecordFromTextAndFromValue) {
  auto from_text = json::from_text<History>(kHistoryText);
  // The assertion ends the test here on failure, so the dereference below is reached only with a
  // value present.
  ASSERT_TRUE(from_text.ok()) << from_text.error().display();
  EXPECT_EQ(*from_text, expected_history());

  auto from_value = json::from_value<History>(nlohmann::json::parse(kHistoryText));
  ASSERT_TRUE(from_value.ok()) << from_value.error().display();
  EXPECT_EQ(*from_value, expected_history());
}

// `ruleToc` and `rateLimit` are given as arrays, so their fields are filled by position, while the
// other records are objects. The keys of BookInfo stand directly inside `ruleSearch`. "extra" and
// the inner "chapterList" match no field of their records and must be ignored.
constexpr const char* kSourceText = R"({
  "ruleToc": ["list", "name", "url"],
  "bookSourceName": "源",
  "lastUpdateTime": 1700000000000,
  "exploreUrl": null,
  "httpConfig": {"timeout": 5000, "header": {"User-Agent": "x", "A": "1"}, "rateLimit": [3, 2]},
  "ruleContent": {"content": "c", "nextContentUrl": "n", "start": 2, "end": "e", "extra": []},
  "ruleSearch": {"bookUrl": "u", "name": "n", "bookList": "l", "author": "a", "chapterList": "ignored"}
})";

TEST(ReadingModes, BookSourceFromTextAndFromValue) {
  // `explore_url` is left unset to match the null in the text.
  Source expected;
  expected.name = "源";
  expected.last_update_time = 1700000000000;
  expected.http_config.timeout = 5000;
  expected.http_config.header = std::map<std::string, std::string>{{"User-Agent", "x"}, {"A", "1"}};
  // The second element is the integer 2 in the text, and it must be accepted for a double field.
  expected.http_config.rate_limit = RateLimit{3, 2.0};
  expected.rule_content = ContentMore{"c", "n", 2, "e"};
  // The text has no "coverUrl", so the defaulted field keeps its empty string instead of failing
  // the read.
  expected.rule_search = Search{"l", "u", BookInfo{"n", "a", ""}};
  expected.rule_toc = Toc{"list", "name", "url"};

  auto from_text = json::from_text<Source>(kSourceText);
  ASSERT_TRUE(from_text.ok()) << from_text.error().display();
  EXPECT_EQ(*from_text, expected);
  auto from_value = json::from_value<Source>(nlohmann::json::parse(kSourceText));
  ASSERT_TRUE(from_value.ok()) << from_value.error().display();
  EXPECT_EQ(*from_value, expected);
}

// The untagged variant has no key naming its form, so the first alternative that reads without
// error is taken. ContentOne ignores unknown keys, so it fits every row here, and it is expected
// only where ContentMore fails.
TEST(ReadingModes, UntaggedFormsByTheKeysPresent) {
  struct Case {
    const char* content;
    RuleContent expected;
  };
  // The largest 64-bit unsigned value, 2^64 - 1, still fits `start`. The string "2", the negative
  // -1 and the exponent form 1e2 do not, even though 1e2 equals 100, and the last row lacks "end".
  // Those four fall back to ContentOne{"c"}, which drops the other keys without an error.
  const Case cases[] = {
      {R"({"content":"c","nextContentUrl":"n","start":0,"end":"e"})", ContentMore{"c", "n", 0, "e"}},
      {R"({"content":"c","nextContentUrl":"n","start":18446744073709551615,"end":"e"})",
       ContentMore{"c", "n", 18446744073709551615ull, "e"}},
      {R"({"content":"c","nextContentUrl":"n","start":"2","end":"e"})", ContentOne{"c"}},
      {R"({"content":"c","nextContentUrl":"n","start":-1,"end":"e"})", ContentOne{"c"}},
      {R"({"content":"c","nextContentUrl":"n","start":1e2,"end":"e"})", ContentOne{"c"}},
      {R"({"content":"c","nextContentUrl":"n","start":1})", ContentOne{"c"}},
  };
  for (const Case& c : cases) {
    auto text = json::from_text<RuleContent>(c.content);
    ASSERT_TRUE(text.ok()) << c.content << ": " << text.error().display();
    EXPECT_EQ(*text, c.expected) << c.content;
    auto value = json::from_value<RuleContent>(nlohmann::json::parse(c.content));
    ASSERT_TRUE(value.ok()) << c.content;
    EXPECT_EQ(*value, c.expected) << c.content;
  }
}

// Both messages belong to the same input. "(no error)" in either one means that mode accepts it.
struct ModeCase {
  const char* input;
  const char* text_error;   // display text when read from text
  const char* value_error;  // display text when read from the parsed value
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ModeCase. Without it a failing case is printed as raw bytes instead of its JSON input.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.input; }

class ModeDifferences : public testing::TestWithParam<ModeCase> {};

// Success and failure both become a string, so one comparison covers either outcome. The value
// that was read is not checked.
template <class T>
std::string outcome(json::Result<T> result) {
  return result.ok() ? "(no error)" : result.error().display();
}

// A parsed value keeps no source positions, so the value messages end where the text messages add
// a line and column. Each input must be well-formed JSON, since nlohmann::json::parse throws
// otherwise.
TEST_P(ModeDifferences, MessagesOfBothModes) {
  EXPECT_EQ(outcome(json::from_text<Toc>(GetParam().input)), GetParam().text_error);
  EXPECT_EQ(outcome(json::from_value<Toc>(nlohmann::json::parse(GetParam().input))), GetParam().value_error);
}

// Columns count from 1 and mark where reading stopped. In the first case the second "chapterList"
// spans columns 20 to 32, so the error sits on its closing quote. In the four-element array,
// column 14 is the opening quote of "d", the first element beyond the three fields. In the second
// case text meets `chapterUrl` first, while the parsed object is sorted and yields `chapterList`
// first.
INSTANTIATE_TEST_SUITE_P(
    TextAndValue, ModeDifferences,
    testing::Values(
        // A repeated key: refused in text, the last value kept in a parsed value.
        ModeCase{R"({"chapterList":"a","chapterList":"b","chapterName":"n","chapterUrl":"u"})",
                 "duplicate field `chapterList` at line 1 column 32", "(no error)"},
        // Several wrong keys: text order against the byte order of the keys.
        ModeCase{R"({"chapterUrl":1,"chapterList":2,"chapterName":"n"})",
                 "invalid type: integer `1`, expected a string at line 1 column 15",
                 "invalid type: integer `2`, expected a string"},
        ModeCase{R"({"chapterName":"n"})", "missing field `chapterList` at line 1 column 19",
                 "missing field `chapterList`"},
        ModeCase{R"(["a","b"])", "invalid length 2, expected struct Toc with 3 elements at line 1 column 9",
                 "invalid length 2, expected struct Toc with 3 elements"},
        ModeCase{R"(["a","b","c","d"])", "trailing characters at line 1 column 14",
                 "invalid length 4, expected fewer elements in array"},
        ModeCase{R"(null)", "invalid type: null, expected struct Toc at line 1 column 4",
                 "invalid type: null, expected struct Toc"}));

TEST(ReadingModes, ValueModeUnitVariantsAndTags) {
  // Builds an otherwise complete Settings object, so `voice` is the only part that can cause an
  // error. The volume is an integer on purpose and must be accepted as a float.
  auto settings = [](nlohmann::json voice) {
    return nlohmann::json{{"volume", 1}, {"speed", 0.8}, {"voice", std::move(voice)}, {"auto_play", false}};
  };
  EXPECT_EQ(outcome(json::from_value<Settings>(settings("Zm009"))), "(no error)");
  // A variant without data may also be written as an object with the variant name as its single
  // key and null as the value.
  EXPECT_EQ(outcome(json::from_value<Settings>(settings(nlohmann::json{{"Zf002", nullptr}}))), "(no error)");
  EXPECT_EQ(outcome(json::from_value<Settings>(settings(5))), "invalid type: integer `5`, expected string or map");
  EXPECT_EQ(outcome(json::from_value<Settings>(settings(nlohmann::json::object()))),
            "invalid value: map, expected map with a single key");
  EXPECT_EQ(outcome(json::from_value<Settings>(settings("zf001"))),
            "unknown variant `zf001`, expected one of `Zf001`, `Zf002`, `Zm009`");
  // The item also lacks `percent` and `book_source`. The message names `current_chapter` because
  // it is the first missing field in described order.
  auto history = nlohmann::json::parse(R"({"histories":[["k",{"type":"Network","title":"t"}]]})");
  EXPECT_EQ(outcome(json::from_value<History>(history)), "missing field `current_chapter`");
}

}  // namespace
