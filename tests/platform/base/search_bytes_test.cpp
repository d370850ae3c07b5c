/*
 * Checks a byte search that gives the offset of the first match, or npos, within an explicit
 * length.
 */
#include "platform/base/search_bytes.h"

#include <gtest/gtest.h>

#include <string_view>

namespace scrivly {
namespace {

TEST(SearchBytes, FindsTheFirstOccurrenceOrNone) {
  struct Case {
    std::string_view haystack;
    std::string_view pattern;
    std::size_t expected;
  };
  // The length is given because the text holds NUL bytes, where a view made from the pointer alone
  // would end.
  constexpr std::string_view kNul("a\0b\0b", 5);
  // Offsets count bytes: the Chinese characters take three each in UTF-8, so the third starts at
  // 6.
  const Case cases[] = {
      {"第一章第二章", "章", 6},
      {"abcabc", "ca", 2},
      {"abc", "abc", 0},
      {"abc", "abcd", std::string_view::npos},
      {"abc", "x", std::string_view::npos},
      {"", "x", std::string_view::npos},
      {kNul, std::string_view("\0b", 2), 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(search_bytes(c.haystack.data(), c.haystack.size(), c.pattern), c.expected) << c.haystack;
  }
}

TEST(SearchBytes, LooksOnlyAtTheGivenLength) {
  constexpr std::string_view text = "abcdef";
  // "de" fills bytes 3 and 4, so a length of 4 cuts it in half.
  EXPECT_EQ(search_bytes(text.data(), 4, "de"), std::string_view::npos);
  EXPECT_EQ(search_bytes(text.data(), 5, "de"), 3u);
}

}  // namespace
}  // namespace scrivly
