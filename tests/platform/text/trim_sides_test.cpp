#include "platform/text/trim.h"

#include <gtest/gtest.h>

namespace scrivly::text {
namespace {

TEST(TrimWhiteSpace, EachSideAlone) {
  struct Case {
    const char* text;
    const char* start;
    const char* end;
  };
  const Case cases[] = {
      {" \t a b \n", "a b \n", " \t a b"},
      {"\u3000中\u00A0", "中\u00A0", "\u3000中"},
      {"\u2028\u205F", "", ""},
      {"", "", ""},
      {"x", "x", "x"},
      {"\xFF ", "\xFF ", "\xFF"},  // an invalid byte is not white space
  };
  for (const Case& c : cases) {
    EXPECT_EQ(trim_white_space_start(c.text), c.start) << c.text;
    EXPECT_EQ(trim_white_space_end(c.text), c.end) << c.text;
  }
  EXPECT_TRUE(is_white_space(U'\u0085'));
  EXPECT_FALSE(is_white_space(U'\u200B'));  // zero width space is not White_Space
}

}  // namespace
}  // namespace scrivly::text
