/*
 * Compiles two patterns and checks that digits and word boundaries follow Unicode: the fullwidth
 * １２ matches \d+, and 中 counts as a word character, so \bfoo\b fails after it.
 */
#include <gtest/gtest.h>

#include "platform/regex/regex.h"

namespace scrivly::regex {
namespace {

TEST(RegexSmoke, Basics) {
  auto re = Regex::compile("(?<n>\\d+)\\s*章");
  ASSERT_TRUE(re.ok()) << re.error().display();
  auto c = re->captures("第１２ 章 x");
  ASSERT_TRUE(c.has_value());
  EXPECT_EQ(*c->name("n"), "１２");
  auto b = Regex::compile("\\bfoo\\b");
  ASSERT_TRUE(b.ok()) << b.error().display();
  EXPECT_TRUE(b->is_match("a foo b"));
  EXPECT_FALSE(b->is_match("afoo b"));
  EXPECT_FALSE(b->is_match("中foo"));
}

}  // namespace
}  // namespace scrivly::regex
