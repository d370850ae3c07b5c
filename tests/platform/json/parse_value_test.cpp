/*
 * Compares two ways of turning text into a nlohmann::json: parse_value directly, and reading into
 * a buffered Content that is converted afterwards. For each text both must succeed or both fail;
 * then the values and their types, or the displayed errors, must be the same.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/json/json.h"

namespace scrivly::json {
namespace {

// The value as the buffering reader builds it and then converts it.
Result<nlohmann::json> through_content(std::string_view text) {
  TextReader reader(text);
  SCRIVLY_TRY_ASSIGN(Content content, reader.read_content());
  // Trailing input is refused before the conversion, so [1] x fails as it does in parse_value.
  SCRIVLY_TRY(reader.finish());
  return value_from_content(content);
}

// The type of every value, in order: equality alone takes 1 and 1u, or 0.0 and -0.0, as one.
std::string kinds(const nlohmann::json& value) {
  std::string out = std::to_string(static_cast<int>(value.type()));
  // The type alone would not tell -0.0 from 0.0.
  if (value.is_number_float() && std::signbit(value.get<double>())) out += "-";
  if (value.is_structured()) {
    out += "(";
    // For an array, items() gives the indices as keys, so the place of each element is recorded
    // too.
    for (const auto& [key, item] : value.items()) out += key + ":" + kinds(item) + ",";
    out += ")";
  }
  return out;
}

TEST(ParseValue, GivesWhatTheBufferingReaderGivesValuesAndErrorsAlike) {
  const std::vector<std::string> texts = {
      R"( {"b": [1, -2, 3.5, -0.0, 1e300, 18446744073709551615, -9223372036854775808, 1.0], "a": {"x": null}} )",
      R"({"k": 1, "k": {"z": true}, "k2": false, "": "\u00e9\ud83d\ude00\n\"\\/"})",
      R"([[], {}, [[["deep"]]], "", 0])", "\"plain\"", "42", "null", "-1",
      "", " ", "[1,]", "{\"a\" 1}", "{\"a\": 1,}", "[1 2]", "{1: 2}", "[\"\\x\"]", "[\"\\ud800\"]", "[\"\x01\"]",
      "01", "1.", "-", "1e400", "[1] x", "{\"a\": [1, {\"b\": nul}]}", "tru", "\"\xff\"",
      std::string(129, '[') + std::string(129, ']'), std::string(128, '[') + std::string(128, ']'),
      "{\"a\": 1}\n\n  ]",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const Result<nlohmann::json> direct = parse_value(text);
    const Result<nlohmann::json> buffered = through_content(text);
    // Has to stop on a mismatch: the branches below rely on both results having gone the same way.
    ASSERT_EQ(direct.ok(), buffered.ok());
    if (direct.ok()) {
      EXPECT_EQ(*direct, *buffered);
      EXPECT_EQ(kinds(*direct), kinds(*buffered));
    } else {
      EXPECT_EQ(direct.error().display(), buffered.error().display());
    }
  }
}

}  // namespace
}  // namespace scrivly::json
