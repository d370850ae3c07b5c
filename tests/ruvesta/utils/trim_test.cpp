#include "ruvesta/utils/trim.h"

#include <gtest/gtest.h>

namespace scrivly::ruvesta {
namespace {

TEST(TrimTest, UnicodeWhiteSpaceAtBothEnds) {
  EXPECT_EQ(trim_white_space(" \t\n a b \r\n"), "a b");
  EXPECT_EQ(trim_white_space("\u3000\u00a0正文\u2003\u3000"), "正文");
  EXPECT_EQ(trim_white_space("   "), "");
  EXPECT_EQ(trim_white_space(""), "");
  // Not white space: zero-width space, and a lone continuation byte.
  EXPECT_EQ(trim_white_space("\u200bx\u200b"), "\u200bx\u200b");
  EXPECT_EQ(trim_white_space(" \x80 "), "\x80");
}

}  // namespace
}  // namespace scrivly::ruvesta
