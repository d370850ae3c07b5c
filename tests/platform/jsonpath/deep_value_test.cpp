#include <gtest/gtest.h>

#include "platform/jsonpath/jsonpath.h"

namespace scrivly::jsonpath {
namespace {

using Json = nlohmann::json;

// A value deeper than any text the reader accepts, built directly.
Json deep_value(std::size_t depth) {
  Json value = Json::object({{"leaf", 1}});
  for (std::size_t i = 0; i < depth; ++i) {
    Json outer = Json::array();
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
  Json root = Json::object({{"a", Json::array({deep_value(100000)})}, {"b", deep_value(100000)}});
  auto path = JsonPath::parse("$.a[?(@ == $.b)]");
  ASSERT_TRUE(path.ok());
  EXPECT_EQ(path->select(root).size(), 1u);
}

}  // namespace
}  // namespace scrivly::jsonpath
