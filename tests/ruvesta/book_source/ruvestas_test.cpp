/*
 * These tests drive `ruvestas`, which turns a parsed JSON value into a list of book sources. Each
 * input starts from the minimal sample text, renamed so that the surviving records can be
 * recognised by name afterwards. A lone object must be a valid source or the call fails, while an
 * array drops its unreadable elements and still succeeds. One test also writes a source out and
 * reads it back as a bare list of values.
 */
#include "ruvesta/book_source/ruvestas.h"

#include <gtest/gtest.h>

#include "platform/json/json.h"
#include "ruvesta/book_source/sample_sources.h"

namespace scrivly::ruvesta {
namespace {

nlohmann::json source_named(const std::string& name) {
  nlohmann::json source = nlohmann::json::parse(samples::kMinimalSource);
  source["bookSourceName"] = name;
  return source;
}

std::vector<std::string> names(const std::vector<BookSource>& sources) {
  std::vector<std::string> out;
  for (const BookSource& source : sources) out.push_back(source.book_source_name);
  return out;
}

TEST(Ruvestas, AnObjectIsOneSource) {
  auto sources = ruvestas(source_named("one"));
  ASSERT_TRUE(sources.ok());
  EXPECT_EQ(names(*sources), std::vector<std::string>{"one"});

  nlohmann::json broken = source_named("one");
  broken.erase("bookSourceUrl");
  auto refused = ruvestas(broken);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().kind(), BookSourceErrorKind::Json);
  EXPECT_EQ(refused.error().display(), "missing field `bookSourceUrl`") << "no position for a parsed value";
}

TEST(Ruvestas, AnArrayKeepsTheElementsThatRead) {
  nlohmann::json broken = source_named("broken");
  broken.erase("ruleToc");
  // Of five elements, three do not read: a string, an object without `ruleToc`, and a list of
  // three strings. Only "a" and "b" remain, in their order.
  nlohmann::json list = {source_named("a"), "text", broken, source_named("b"), nlohmann::json::array({"x", "y", "z"})};
  auto sources = ruvestas(list);
  ASSERT_TRUE(sources.ok());
  EXPECT_EQ(names(*sources), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(ruvestas(nlohmann::json::array())->empty());

  nlohmann::json written = nlohmann::json::parse(json::to_text(ruvestas(source_named("c"))->front()).value());
  nlohmann::json in_key_order = nlohmann::json::array();
  // An element in array form has no keys, so position alone decides which field a value goes to.
  // `at` throws on an absent key, so the writer must also emit the keys that the minimal sample
  // leaves out.
  for (const char* key : {"bookSourceGroup", "bookSourceName", "bookSourceUrl", "lastUpdateTime", "searchUrl",
                          "exploreUrl", "ruleExploreItem", "header", "respondTime", "httpConfig", "ruleBookInfo",
                          "ruleContent", "ruleExplore", "ruleSearch", "ruleToc"}) {
    in_key_order.push_back(written.at(key));
  }
  auto from_array = ruvestas(nlohmann::json::array({in_key_order}));
  ASSERT_TRUE(from_array.ok());
  EXPECT_EQ(names(*from_array), std::vector<std::string>{"c"}) << "an element in the array form";
}

TEST(Ruvestas, OtherValuesAreRefused) {
  // The last value, a default-constructed json, is null.
  for (const nlohmann::json& value : {nlohmann::json("text"), nlohmann::json(5), nlohmann::json(true), nlohmann::json()}) {
    auto refused = ruvestas(value);
    ASSERT_FALSE(refused.ok()) << value.dump();
    EXPECT_EQ(refused.error().debug(), "OtherError(value is not object or array)");
  }
}

}  // namespace
}  // namespace scrivly::ruvesta
