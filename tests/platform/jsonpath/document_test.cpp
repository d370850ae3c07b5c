/*
 * Checks how JSON text is read into a value and how very deep values behave afterwards. The reader
 * tests feed parse_document well-formed, over-nested and broken text, then compare the dump or the
 * error. The deep-value tests build their input in memory, since the reader refuses such nesting,
 * and run paths over it; a stack overflow there would end the whole test program rather than fail
 * one assertion.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/jsonpath/document.h"
#include "platform/jsonpath/jsonpath.h"

namespace scrivly::jsonpath {
namespace {

using Json = nlohmann::json;

// A depth of 2 gives "[[]]".
std::string nested_arrays(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(Document, ReadsAValueWithSpaceAround) {
  auto value = parse_document(" {\"a\": [1, 2.5, \"x\"]} \n");
  ASSERT_TRUE(value.ok()) << value.error().display();
  EXPECT_EQ(value->dump(), R"({"a":[1,2.5,"x"]})");
}

TEST(Document, AcceptsTheNestingLimitAndRefusesOneMore) {
  EXPECT_TRUE(parse_document(nested_arrays(kMaxJsonDepth)).ok());
  auto deeper = parse_document(nested_arrays(kMaxJsonDepth + 1));
  ASSERT_FALSE(deeper.ok());
  // The limit is 128, so bracket 129 is refused; on a single line its column equals the depth.
  EXPECT_EQ(deeper.error().display(), "recursion limit exceeded at line 1 column 129");
}

TEST(Document, RefusesAHundredThousandLevelsWithoutExhaustingTheStack) {
  auto deep = parse_document(nested_arrays(100000));
  ASSERT_FALSE(deep.ok());
  EXPECT_EQ(deep.error().message, "recursion limit exceeded");
}

TEST(Document, SyntaxErrorsNameLineAndColumn) {
  struct Case {
    const char* text;
    const char* display;
  };
  const Case cases[] = {
      {"", "syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal at line 1 column 0"},
      {"{\n  \"a\": tru }", "syntax error while parsing value - invalid literal; last read: '\"a\": tru ' at line 2 column 11"},
      {"[1] x", "syntax error while parsing value - invalid literal; last read: '1] x'; expected end of input at line 1 column 5"},
  };
  for (const Case& c : cases) {
    auto value = parse_document(c.text);
    ASSERT_FALSE(value.ok()) << c.text;
    EXPECT_EQ(value.error().display(), c.display) << c.text;
  }
}

// A value deeper than any text the reader accepts, built directly.
Json deep_value(std::size_t depth) {
  Json value = Json::object({{"leaf", 1}});
  for (std::size_t i = 0; i < depth; ++i) {
    Json outer = Json::array();
    // Moving keeps each round cheap; a copy would walk all the nesting built so far.
    outer.push_back(std::move(value));
    value = std::move(outer);
  }
  return value;
}

TEST(DeepValue, DescendantSearchAndDestructionUseNoCallStackPerLevel) {
  {
    Json value = deep_value(100000);
    auto path = JsonPath::parse("$..leaf");
    ASSERT_TRUE(path.ok());
    auto found = path->select(value);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(*found[0], 1);
    auto filtered = JsonPath::parse("$..[?(@.leaf == 1)]");
    ASSERT_TRUE(filtered.ok());
    EXPECT_EQ(filtered->select(value).size(), 1u);
  }  // destroyed here: nlohmann::json tears down arrays and objects with its own stack
  SUCCEED();
}

TEST(DeepValue, FilterEqualityComparesDeepValuesWithoutRecursion) {
  // @ is the one element of a, and $.b is built separately, so equality has to reach the leaf
  // below 100000 arrays.
  Json root = Json::object({{"a", Json::array({deep_value(100000)})}, {"b", deep_value(100000)}});
  auto path = JsonPath::parse("$.a[?(@ == $.b)]");
  ASSERT_TRUE(path.ok());
  EXPECT_EQ(path->select(root).size(), 1u);
}

}  // namespace
}  // namespace scrivly::jsonpath
