// The nesting limit: 128 levels of arrays and objects read, the 129th refused, and input far
// deeper than that refused without exhausting the stack.

#include <gtest/gtest.h>

#include <string>

#include "platform/json/sample_records.h"

namespace {

using namespace sample;

// nested(2) is [[]]: the innermost array is empty, so the depth equals the number of opening
// brackets.
std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(Nesting, SkippedValueWithinTheLimitIsRead) {
  // The outer object is one level, so 127 arrays inside it make 128.
  std::string text = R"({"bookList":"l","bookUrl":"u","name":"n","author":"a","x":)" + nested(127) + "}";
  EXPECT_TRUE(json::from_text<Search>(text).ok());
  EXPECT_TRUE(json::parse_value(nested(128)).ok());
}

TEST(Nesting, OneLevelMoreFailsAtTheOpeningBracket) {
  auto skipped = json::from_text<Toc>(R"({"chapterList":"l","x":)" + nested(128) + "}");
  ASSERT_FALSE(skipped.ok());
  // The text before the arrays takes 23 columns and its object is level one, so the 128th bracket
  // opens level 129, at column 23 + 128 = 151.
  EXPECT_EQ(skipped.error().display(), "recursion limit exceeded at line 1 column 151");
  auto parsed = json::parse_value(nested(129));
  ASSERT_FALSE(parsed.ok());
  EXPECT_EQ(parsed.error().display(), "recursion limit exceeded at line 1 column 129");
}

struct DeepCase {
  const char* name;
  // Gives the text before the brackets; it must lead into the way of reading that the name selects
  // in the test.
  std::string (*prefix)();
  std::size_t column;  // where the limit is met
};

class DeepInput : public testing::TestWithParam<DeepCase> {};

// The brackets are never closed, so a reader that went on past the limit would reach the end of
// the input and give another error, or run out of stack.
TEST_P(DeepInput, HundredThousandBracketsFailWithTheLimit) {
  std::string text = GetParam().prefix() + std::string(100000, '[');
  std::string expected = "recursion limit exceeded at line 1 column " + std::to_string(GetParam().column);
  std::string name = GetParam().name;
  if (name == "value") {
    auto r = json::parse_value(text);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().display(), expected);
  } else if (name == "skipped") {
    auto r = json::from_text<Toc>(text);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().display(), expected);
  } else if (name == "buffered") {
    auto r = json::from_text<Source>(text);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().display(), expected);
  } else {
    auto r = json::from_text<std::vector<nlohmann::json>>(text);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().display(), expected);
  }
}

// An object in the prefix is level one, so the 128th bracket after it is refused: 5 + 128 = 133
// for skipped, 15 + 128 = 143 for buffered. With no prefix it is the 129th bracket.
INSTANTIATE_TEST_SUITE_P(
    Paths, DeepInput,
    testing::Values(DeepCase{"value", [] { return std::string(); }, 129},
                    DeepCase{"skipped", [] { return std::string(R"({"x":)"); }, 133},
                    DeepCase{"buffered", [] { return std::string(R"({"ruleContent":)"); }, 143},
                    DeepCase{"sequence of values", [] { return std::string(); }, 129}),
    [](const auto& info) {
      // GoogleTest takes letters, digits and underscores in these names, so blanks are replaced.
      std::string name = info.param.name;
      for (char& c : name) if (c == ' ') c = '_';
      return name;
    });

TEST(Nesting, ParsedValueHasTheSameLimit) {
  nlohmann::json value = nlohmann::json::array();  // one level
  // 127 turns around the first array make 128 levels; the wrapping after the check makes 129.
  for (int i = 1; i < 128; ++i) value = nlohmann::json::array({std::move(value)});
  EXPECT_TRUE(json::from_value<nlohmann::json>(value).ok());
  value = nlohmann::json::array({std::move(value)});
  EXPECT_FALSE(json::from_value<nlohmann::json>(value).ok());
}

TEST(Nesting, DeepParsedValueIsRefusedWithoutPosition) {
  nlohmann::json deep = nlohmann::json::array();
  // One array and 200 wrappings make 201 levels.
  for (int i = 0; i < 200; ++i) deep = nlohmann::json::array({std::move(deep)});
  auto read = json::from_value<nlohmann::json>(deep);
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error().display(), "recursion limit exceeded");
}

}  // namespace
