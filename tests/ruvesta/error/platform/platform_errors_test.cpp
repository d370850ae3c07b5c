/*
 * Errors from the JSON layer are passed through `from_json_error`, and the tests check that kind,
 * message and position survive. One error comes from parsing text and has a position, the other
 * from converting a value already in memory and has none.
 */
#include "ruvesta/error/platform/platform_errors.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/json/json.h"

namespace scrivly::ruvesta {
namespace {

struct Record {
  std::string name;
};

// Tells the JSON layer which key fills which member, which `from_value<Record>` needs to read the
// struct below.
constexpr auto json_description(json::Type<Record>) {
  return json::record<Record>("Record", json::field("name", &Record::name));
}

TEST(PlatformErrorsTest, JsonErrorFromTextKeepsItsPosition) {
  // The closing brace stands where a value is due. It is the seventh character, hence column 7 in
  // the expected text.
  auto parsed = json::parse_value("{\"a\": }");
  ASSERT_FALSE(parsed.ok());
  const BookSourceError error = from_json_error(parsed.error());
  EXPECT_EQ(error.kind(), BookSourceErrorKind::Json);
  EXPECT_EQ(error.display(), "expected value at line 1 column 7");
  EXPECT_EQ(error.debug(), "Json(Error(\"expected value\", line: 1, column: 7))");
  EXPECT_EQ(error.display(), parsed.error().display());
}

TEST(PlatformErrorsTest, JsonErrorFromAParsedValueHasNoPosition) {
  auto record = json::from_value<Record>(nlohmann::json{{"name", 5}});
  ASSERT_FALSE(record.ok());
  const BookSourceError error = from_json_error(record.error());
  EXPECT_EQ(error.kind(), BookSourceErrorKind::Json);
  EXPECT_EQ(error.display(), "invalid type: integer `5`, expected a string");
  EXPECT_EQ(error.debug(), "Json(Error(\"invalid type: integer `5`, expected a string\"))");
}

}  // namespace
}  // namespace scrivly::ruvesta
