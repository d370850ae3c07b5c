/*
 * Checks the route from pinyin to IPA in its stages: a syllable and tone give a list of
 * alternatives, each a sequence of parts, and retone then replaces tone letters by arrows. The
 * last test runs the whole route on Chinese words, starting from the readings of their characters.
 */
#include "murmelo/front_end/pinyin_ipa.h"

#include <gtest/gtest.h>

namespace scrivly::murmelo {
namespace {

std::string first_alternative(std::string_view syllable, int tone) {
  auto alternatives = pinyin_to_ipa(syllable, tone);
  if (!alternatives) return "error: " + alternatives.error().display();
  std::string out;
  // Only the first alternative is used, and tone letters are still in its parts, so each part is
  // retoned before joining.
  for (const IpaPart& part : alternatives->front()) out += retone(part);
  return out;
}

TEST(PinyinToIpa, SyllablesThroughTheTables) {
  struct Case {
    const char* syllable;
    int tone;
    const char* ipa;
  };
  // The tone mark follows the vowel and not the syllable: wen with tone 2 is "wə↗n". Tone 5 adds
  // no mark, and neither does a number outside the usual tones, such as 9.
  const Case cases[] = {
      {"zhong", 1, "ꭧʊ→ŋ"}, {"wen", 2, "wə↗n"},  {"ni", 3, "ni↓"},   {"hao", 3, "xau↓"},  {"ma", 5, "ma"},
      {"er", 4, "ɚ↘"},      {"er", 2, "ɚ↗"},     {"lü", 4, "ly↘"},   {"xue", 2, "ɕɥe↗"},  {"liu", 4, "ljou↘"},
      {"gui", 4, "kwei↘"},  {"lun", 4, "lwə↘n"}, {"zi", 4, "ʦɹ↘"},   {"ri", 4, "ɻɻ↘"},    {"zhi", 1, "ꭧɻ→"},
      {"bo", 1, "pwo→"},    {"o", 2, "ɔ↗"},      {"n", 2, "n↗"},     {"yi", 1, "i→"},     {"ying", 2, "i↗ŋ"},
      {"yu", 3, "y↓"},      {"yuan", 2, "ɥɛ↗n"}, {"yun", 4, "y↘n"},  {"you", 3, "jou↓"},  {"wu", 3, "u↓"},
      {"wo", 3, "wo↓"},     {"wei", 4, "wei↘"},  {"ju", 1, "ʨy→"},   {"quan", 2, "ʨʰɥɛ↗n"}, {"xun", 2, "ɕy↗n"},
      {"hng", 5, "hŋ"},     {"ê", 2, "ɛ↗"},      {"shi", 9, "ʂɻ"},
  };
  for (const Case& c : cases) EXPECT_EQ(first_alternative(c.syllable, c.tone), c.ipa) << c.syllable << c.tone;
}

TEST(PinyinToIpa, FinalWithoutEntryFails) {
  auto yo = pinyin_to_ipa("yo", 1);
  ASSERT_FALSE(yo.ok());
  EXPECT_EQ(yo.error().debug(), "Pinyin(FinalNotFound(\"yo\"))");
  EXPECT_EQ(yo.error().display(), "Final not found: yo");
}

TEST(PinyinToIpa, AllAlternativesAreKept) {
  // h has two initials, r two finals after it: 2 x 1 and 2 x 2.
  EXPECT_EQ(pinyin_to_ipa("ha", 1).value(), (IpaAlternatives{{"x", "a˥"}, {"h", "a˥"}}));
  // The last part varies fastest, so the order is fixed and the first entry pairs the first
  // initial with the first final.
  EXPECT_EQ(pinyin_to_ipa("ri", 5).value(), (IpaAlternatives{{"ɻ", "ɻ"}, {"ɻ", "ʐ"}, {"ʐ", "ɻ"}, {"ʐ", "ʐ"}}));
}

TEST(Retone, ToneLettersBecomeArrows) {
  EXPECT_EQ(retone("a˧˩˧"), "a↓");
  // The falling pair has to be taken as a whole. Replacing ˥ by itself first would leave "→˩"
  // instead of one arrow.
  EXPECT_EQ(retone("a˥˩n"), "a↘n");
  EXPECT_EQ(retone("˧˥"), "↗");
  EXPECT_EQ(retone("˥˥"), "→→");
  // A sequence that is no complete tone is left as it is.
  EXPECT_EQ(retone("˧˩"), "˧˩");
  EXPECT_EQ(retone("plain"), "plain");
}

TEST(HanWordIpa, WordsThroughTheCharacterReadings) {
  // Syllables are joined without a space; g2p adds the one after each word.
  EXPECT_EQ(han_word_ipa("中文").value(), "ꭧʊ→ŋwə↗n");
  EXPECT_EQ(han_word_ipa("你好").value(), "ni↓xau↓");
  EXPECT_EQ(han_word_ipa("吗").value(), "ma");
  EXPECT_EQ(han_word_ipa("嗯").value(), "n↗");
  EXPECT_EQ(han_word_ipa("二").value(), "ɚ↘");
  // A character without a reading is copied.
  EXPECT_EQ(han_word_ipa("\u9FEE中").value(), "\u9FEEꭧʊ→ŋ");
  // One character whose syllable cannot be converted fails the word, unlike a character without a
  // reading.
  auto yo = han_word_ipa("哟");
  ASSERT_FALSE(yo.ok());
  EXPECT_EQ(yo.error().display(), "Final not found: yo");
}

}  // namespace
}  // namespace scrivly::murmelo
