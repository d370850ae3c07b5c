/*
 * Checks how a replacement callback is driven over the matches of a pattern: its strings are
 * spliced between the unmatched text, and its first error becomes the result. The last test covers
 * the limit on output size.
 */
#include "ruvesta/utils/try_replace_all.h"

#include <string>

#include <gtest/gtest.h>

namespace scrivly::ruvesta {
namespace {

regex::Regex pattern(std::string_view text) { return regex::Regex::compile(text).value(); }

TEST(TryReplaceAllTest, ReplacesEachMatchFromItsGroups) {
  int calls = 0;
  auto out = try_replace_all(pattern(R"(\{(\w+)\})"), "a{x}b{yy}c", [&](const regex::Captures& m) -> EngineResult<std::string> {
    ++calls;
    std::string tag = "<";
    // Group 1 is the word without its braces, so "{x}" becomes "<x>" while a, b and c pass
    // through.
    tag.append(*m.get(1)).append(">");
    return tag;
  });
  ASSERT_TRUE(out.ok());
  EXPECT_EQ(*out, "a<x>b<yy>c");
  EXPECT_EQ(calls, 2);
}

TEST(TryReplaceAllTest, NoMatchCopiesTheText) {
  auto out = try_replace_all(pattern("z"), "abc", [](const regex::Captures&) -> EngineResult<std::string> {
    return std::string("!");
  });
  EXPECT_EQ(*out, "abc");
}

TEST(TryReplaceAllTest, FirstFailureEndsTheWalk) {
  int calls = 0;
  auto out = try_replace_all(pattern("x"), "xxx", [&](const regex::Captures&) -> EngineResult<std::string> {
    if (++calls == 2) return err(BookSourceError::other("stop"));
    // The third x is left unvisited, hence two calls for three matches.
    return std::string("y");
  });
  ASSERT_FALSE(out.ok());
  EXPECT_EQ(out.error().display(), "stop");
  EXPECT_EQ(calls, 2);
}

TEST(TryReplaceAllTest, OutputPast32MiBFails) {
  const std::string big(1 << 20, 'a');
  auto out = try_replace_all(pattern("x"), std::string(40, 'x'), [&](const regex::Captures&) -> EngineResult<std::string> {
    // Forty matches of 1 MiB would give 40 MiB, past the 32 MiB limit.
    return big;
  });
  ASSERT_FALSE(out.ok());
  EXPECT_EQ(out.error().kind(), BookSourceErrorKind::Regex);
  EXPECT_EQ(out.error().display(), "replacement output exceeds 33554432 bytes");
}

}  // namespace
}  // namespace scrivly::ruvesta
