// Descriptions with reading and writing code of their own, and values of any form.

#include <gtest/gtest.h>

#include <string>

#include "platform/json/json.h"

namespace {

namespace json = scrivly::json;

// An encoding known by one of a few labels and written by its name.
struct Encoding {
  std::string name;
  friend bool operator==(const Encoding&, const Encoding&) = default;
};

// Reads a string first and then maps the accepted spellings to one name: utf-8 and UTF-8 both give
// UTF-8. The error made here carries no position; when the input is text, the position is added by
// the reading around it.
json::Result<Encoding> read_encoding(json::Reader& in) {
  SCRIVLY_TRY_ASSIGN(std::string label, json::read<std::string>(in));
  if (label == "utf-8" || label == "UTF-8") return Encoding{"UTF-8"};
  if (label == "gbk" || label == "GBK") return Encoding{"GBK"};
  return scrivly::err(json::Error("invalid encoding label: " + label));
}

// Writes the stored name, so input read as utf-8 goes out as UTF-8.
json::Status write_encoding(json::Writer& out, const Encoding& encoding) { return json::write(out, encoding.name); }

constexpr auto json_description(json::Type<Encoding>) { return json::custom<Encoding>(&read_encoding, &write_encoding); }

struct Cache {
  Encoding encoding;
  std::uint64_t current_chapter = 0;
  nlohmann::json extra;
  friend bool operator==(const Cache&, const Cache&) = default;
};

constexpr auto json_description(json::Type<Cache>) {
  // The listed order is the order in which the members are written. The member extra is a plain
  // nlohmann::json, so it takes a value of any form.
  return json::record<Cache>("Cache", json::field("encoding", &Cache::encoding),
                             json::field("current_chapter", &Cache::current_chapter),
                             json::field("extra", &Cache::extra, json::defaulted));
}

TEST(CustomDescription, ReadsAndWritesThroughItsOwnFunctions) {
  auto cache = json::from_text<Cache>(R"({"encoding":"utf-8","current_chapter":3,"extra":{"b":[1,2.5,null],"a":"x"}})");
  ASSERT_TRUE(cache.ok()) << cache.error().display();
  EXPECT_EQ(cache->encoding, Encoding{"UTF-8"});
  EXPECT_EQ(cache->extra, nlohmann::json::parse(R"({"a":"x","b":[1,2.5,null]})"));
  // nlohmann::json keeps object keys sorted, so a comes before b although the input had b first.
  EXPECT_EQ(*json::to_text(*cache, json::Layout::Compact),
            R"({"encoding":"UTF-8","current_chapter":3,"extra":{"a":"x","b":[1,2.5,null]}})");
}

TEST(CustomDescription, OwnErrorIsPlacedWhereTheEnclosingObjectStopped) {
  // Reading stops before the comma that follows the value.
  auto middle = json::from_text<Cache>(R"({"encoding":"utf-9" ,"current_chapter":3})");
  ASSERT_FALSE(middle.ok());
  // The value ends at column 19 and the comma stands at 21; the position is the space between
  // them.
  EXPECT_EQ(middle.error().display(), "invalid encoding label: utf-9 at line 1 column 20");
  // As the last member: after the closing brace.
  auto last = json::from_text<Cache>(R"({"current_chapter":3,"encoding":"x"})");
  ASSERT_FALSE(last.ok());
  // The closing brace is character 36 of the input.
  EXPECT_EQ(last.error().display(), "invalid encoding label: x at line 1 column 36");
  // A value already parsed has no text behind it, so the message ends without a position.
  auto value = json::from_value<Cache>(nlohmann::json{{"encoding", "x"}, {"current_chapter", 1}});
  ASSERT_FALSE(value.ok());
  EXPECT_EQ(value.error().display(), "invalid encoding label: x");
}

TEST(CustomDescription, ParseValueKeepsTheLastOfRepeatedKeys) {
  auto value = json::parse_value(R"( {"a": 1, "a": [true, -2, 0.5, "s"]} )");
  ASSERT_TRUE(value.ok());
  EXPECT_EQ(*value, nlohmann::json::parse(R"({"a":[true,-2,0.5,"s"]})"));
  auto bad = json::parse_value(R"({"a": 1} 2)");
  ASSERT_FALSE(bad.ok());
  // The object ends at column 8; the 2 at column 10 is the first character that may not follow it.
  EXPECT_EQ(bad.error().display(), "trailing characters at line 1 column 10");
  EXPECT_EQ(json::parse_value("[1,]").error().display(), "trailing comma at line 1 column 4");
}

}  // namespace
