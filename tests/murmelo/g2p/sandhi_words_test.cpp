/*
 * Asks both word lists about every case, so a word listed in one must also be denied by the other.
 * Near misses are listed words cut short, lengthened, doubled or reversed, and unrelated text,
 * some of it as many bytes long as a listed word.
 */
#include "murmelo/g2p/sandhi_words.h"

#include <gtest/gtest.h>

#include <string>

namespace scrivly::murmelo {
namespace {

TEST(SandhiWords, ListedWordsOfEverySizeAndTheirNearMisses) {
  struct Case {
    // A std::string keeps the six zero bytes below; a C string would end at the first.
    std::string word;
    bool exempt;
    bool neutral_tone;
  };
  const Case cases[] = {
      {"男子", true, false},          {"娃哈哈", true, false},     {"花花草草", true, false},
      {"家家户户", true, false},      {"麻烦", false, true},       {"惦记", false, true},
      {"什么", false, true},          {"男", false, false},        {"男子们", false, false},
      {"花花草", false, false},       {"家家户户户", false, false}, {"麻", false, false},
      {"麻烦麻烦", false, false},     {"烦麻", false, false},      {"", false, false},
      {"ab", false, false},           {"abcdef", false, false},    {std::string("\0\0\0\0\0\0", 6), false, false},
      {"一二三四五六", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_neutral_exempt_word(c.word), c.exempt) << c.word;
    EXPECT_EQ(is_neutral_tone_word(c.word), c.neutral_tone) << c.word;
  }
}

}  // namespace
}  // namespace scrivly::murmelo
