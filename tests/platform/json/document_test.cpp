// Documents read from text against the parsed values of the same texts: the same acceptance,
// errors and values, and member lookups that agree with the parsed value's.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/json/document.h"
#include "platform/json/json.h"

namespace scrivly::json {
namespace {

TEST(Document, ReadsAsTheParsedValueOfTheSameText) {
  const std::string_view texts[] = {
      R"({"b": 1, "a": [true, false, null], "c": {"z": "末", "y": -3}})",
      R"({"k": 1, "k": "two", "j": {"k": [1], "k": {}}})",
      R"([1e20, 1.0, 1.5e-7, -0, -9223372036854775808, 18446744073709551615, 18446744073709551616])",
      R"("\u00e9\ud83d\ude00\n\"\\\/ tail")",
      R"({"\u0041": 1, "A": 2, "": [[], {}], "esc\"aped": "x"})",
      "  \n\t[ 1 , 2 ]\r\n ",
      "42",
      R"([{"a": [{"b": [{"c": null}]}]}])",
  };
  for (const std::string_view text : texts) {
    const auto document = Document::parse(text);
    // A failed parse must stop the test here, since the next line dereferences the result.
    ASSERT_TRUE(document.ok()) << text;
    EXPECT_EQ(document->to_value(document->root()), parse_value(text).value()) << text;
  }
}

TEST(Document, RefusesWhatTheReaderRefusesWithItsErrors) {
  const std::string_view texts[] = {
      "",        "[1,]",       "{\"a\" 1}",     "{\"a\": 1,}",  "[1 2]",           "01",
      "1.",      "-",          "1e",            "tru",          "\"\\x\"",         "\"\\ud800\"",
      "\"a\x01\"", "\"\xff\"", "[1] x",         "{1: 2}",       "[\"open",         "1e999",
      "{\"a\": [}", "[[[[", "\"\\udc00\"",      "\"\\u12\"",    "nul",             "{\"a\":1 \"b\":2}",
  };
  for (const std::string_view text : texts) {
    const auto document = Document::parse(text);
    const auto value = parse_value(text);
    // Both must have failed before error() is asked for. The error objects are compared, not just
    // their display texts.
    ASSERT_FALSE(value.ok()) << text;
    ASSERT_FALSE(document.ok()) << text;
    EXPECT_EQ(document.error(), value.error()) << text;
  }
}

TEST(Document, NestingLimitIsTheReaders) {
  // Exactly kMaxDepth brackets are accepted and one more is refused, with the same error as
  // parse_value gives.
  const std::string deepest = std::string(kMaxDepth, '[') + std::string(kMaxDepth, ']');
  EXPECT_TRUE(Document::parse(deepest).ok());
  const std::string deeper = std::string(kMaxDepth + 1, '[') + std::string(kMaxDepth + 1, ']');
  ASSERT_FALSE(Document::parse(deeper).ok());
  EXPECT_EQ(Document::parse(deeper).error(), parse_value(deeper).error());
}

TEST(Document, MembersAndLookupsKeepTheLastOfARepeatedKeyInKeyOrder) {
  const Document document = Document::parse(R"({"b": 1, "a": 2, "b": 3, "c": [4, 5, 6]})").value();
  const Document::Index root = document.root();
  std::string order;
  // The members come by key, not by place in the text, and b comes once with its last value: 1 is
  // dropped for 3.
  for (const auto& [key, value] : document.members(root)) {
    order += std::string(document.string(key)) + "=" + document.to_value(value).dump() + " ";
  }
  EXPECT_EQ(order, "a=2 b=3 c=[4,5,6] ");
  EXPECT_EQ(document.to_value(document.find(root, "b")), 3);
  // A missing key and an index past the end both give kNone. The list has three elements, so 2 is
  // the last index.
  EXPECT_EQ(document.find(root, "d"), Document::kNone);
  const Document::Index list = document.find(root, "c");
  EXPECT_EQ(document.to_value(document.element(list, 2)), 6);
  EXPECT_EQ(document.element(list, 3), Document::kNone);
  EXPECT_EQ(document.elements(list).size(), 3u);
}

TEST(Document, FromValueReadsAsTheValue) {
  const nlohmann::json value = parse_value(R"({"z": [1, -2, 2.5, "s", null, true], "a": {"b": {}}})").value();
  const Document document = Document::from_value(value);
  // Goes from a value to a document and back without any text; nothing may be lost on the way.
  EXPECT_EQ(document.to_value(document.root()), value);
}

}  // namespace
}  // namespace scrivly::json
