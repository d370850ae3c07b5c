/*
 * Pins the text that json_value_to_string gives for each scalar type, and its refusal of null,
 * arrays and objects with one shared error.
 */
#include "ruvesta/analyzer/json/json_value_to_string.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace scrivly::ruvesta {
namespace {

struct Case {
  nlohmann::json value;
  std::string text;
};

TEST(JsonValueToStringTest, ScalarTexts) {
  // Strings come back without quotes. A floating-point value keeps a mark of its type, so 123.0
  // does not shrink to 123. Large values switch to exponent form between 1e15 and 1e16; among the
  // small ones 0.00001 is still written out, while 1.5e-7 is not.
  const std::vector<Case> cases = {
      {"plain \"quoted\" 中文", "plain \"quoted\" 中文"},
      {true, "true"},
      {false, "false"},
      {42, "42"},
      {-7, "-7"},
      {18446744073709551615ull, "18446744073709551615"},
      {2.5, "2.5"},
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {123.0, "123.0"},
      {0.1, "0.1"},
      {1e15, "1000000000000000.0"},
      {1e16, "1e16"},
      {1e21, "1e21"},
      {-1.25e17, "-1.25e17"},
      {0.00001, "0.00001"},
      {1.5e-7, "1.5e-7"},
      {1e-300, "1e-300"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.dump());
    auto text = json_value_to_string(c.value);
    ASSERT_TRUE(text.ok());
    EXPECT_EQ(*text, c.text);
  }
}

TEST(JsonValueToStringTest, NullArrayAndObjectAreRefused) {
  for (const nlohmann::json& value : {nlohmann::json(), nlohmann::json::array({1}), nlohmann::json::object()}) {
    SCOPED_TRACE(value.dump());
    auto text = json_value_to_string(value);
    ASSERT_FALSE(text.ok());
    EXPECT_EQ(text.error().kind(), BookSourceErrorKind::OtherError);
    EXPECT_EQ(text.error().display(), "Invalid value type");
  }
}

}  // namespace
}  // namespace scrivly::ruvesta
