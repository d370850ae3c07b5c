// The nesting limit: 127 levels of arrays and objects read, the 128th refused, and input far
// deeper than that refused without exhausting the stack.

#include <gtest/gtest.h>

#include <string>

#include "platform/json/sample_records.h"

namespace {

using namespace sample;

std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(Nesting, SkippedValueWithinTheLimitIsRead) {
  // The outer object is one level, so 126 arrays inside it make 127.
  std::string text = R"({"bookList":"l","bookUrl":"u","name":"n","author":"a","x":)" + nested(126) + "}";
  EXPECT_TRUE(json::from_text<Search>(text).ok());
  EXPECT_TRUE(json::parse_value(nested(127)).ok());
}

TEST(Nesting, OneLevelMoreFailsAtTheOpeningBracket) {
  auto skipped = json::from_text<Toc>(R"({"chapterList":"l","x":)" + nested(127) + "}");
  ASSERT_FALSE(skipped.ok());
  EXPECT_EQ(skipped.error().display(), "recursion limit exceeded at line 1 column 150");
  auto parsed = json::parse_value(nested(128));
  ASSERT_FALSE(parsed.ok());
  EXPECT_EQ(parsed.error().display(), "recursion limit exceeded at line 1 column 128");
}

struct DeepCase {
  const char* name;
  std::string (*prefix)();
  std::size_t column;  // where the limit is met
};

class DeepInput : public testing::TestWithParam<DeepCase> {};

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

INSTANTIATE_TEST_SUITE_P(
    Paths, DeepInput,
    testing::Values(DeepCase{"value", [] { return std::string(); }, 128},
                    DeepCase{"skipped", [] { return std::string(R"({"x":)"); }, 132},
                    DeepCase{"buffered", [] { return std::string(R"({"ruleContent":)"); }, 142},
                    DeepCase{"sequence of values", [] { return std::string(); }, 128}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& c : name) if (c == ' ') c = '_';
      return name;
    });

TEST(Nesting, DeepParsedValueIsRefusedWithoutPosition) {
  nlohmann::json deep = nlohmann::json::array();
  for (int i = 0; i < 200; ++i) deep = nlohmann::json::array({std::move(deep)});
  auto read = json::from_value<nlohmann::json>(deep);
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error().display(), "recursion limit exceeded");
}

}  // namespace
