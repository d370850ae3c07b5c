/*
 * Compares whole strings: marks may share one replacement, as ， and 、 both become a comma, while
 * other characters and empty text come back unchanged.
 */
#include "murmelo/front_end/punctuation.h"

#include <gtest/gtest.h>

namespace scrivly::murmelo {
namespace {

TEST(NormalizePunctuation, MapsThirteenCharactersAndKeepsTheRest) {
  EXPECT_EQ(normalize_punctuation("！（），：；？、。«《»》"), "!(),:;?,.““””");
  EXPECT_EQ(normalize_punctuation("你好，世界。"), "你好,世界.");
  EXPECT_EQ(normalize_punctuation("【】…—“”‘’·abc"), "【】…—“”‘’·abc");
  EXPECT_EQ(normalize_punctuation(""), "");
}

}  // namespace
}  // namespace scrivly::murmelo
