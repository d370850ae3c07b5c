/*
 * Checks how mixed text is turned into one phoneme string: numbers are written out in Chinese,
 * Chinese and English runs are converted separately, and punctuation and spaces are fitted between
 * them. For the second generation the expected strings are mostly built with the same converters
 * that g2p is meant to use, so these tests pin the splitting and joining and not the phonemes
 * themselves. The first generation is compared with literal IPA.
 */
#include "murmelo/front_end/g2p.h"

#include <gtest/gtest.h>

#include "murmelo/front_end/english.h"
#include "murmelo/front_end/pinyin_ipa.h"
#include "murmelo/g2p/mandarin.h"

namespace scrivly::murmelo {
namespace {

// A failure becomes ordinary text, so a comparison that goes wrong prints the error instead of
// stopping at an absent value.
std::string v11(std::string_view text) {
  auto out = g2p(text, true);
  return out ? *out : "error: " + out.error().debug();
}

struct Case {
  const char* text;
  // A string and not a literal, because expected values are put together at run time by zh and en.
  std::string phonemes;
};

// Each text through the second generation's front end.
void expect_phonemes(std::initializer_list<Case> cases) {
  for (const Case& c : cases) EXPECT_EQ(v11(c.text), c.phonemes) << c.text;
}

std::string zh(std::string_view run) { return g2p_zhuyin(run); }
std::string en(std::string_view word) { return word_phonemes(word).value(); }

TEST(G2p, EmptyAndSpacesGiveNothing) {
  EXPECT_EQ(v11(""), "");
  EXPECT_EQ(v11("   \t "), "");
  EXPECT_EQ(v11("　"), "");  // an ideographic space is punctuation, then trimmed
}

TEST(G2p, NumbersJoinTheSurroundingChineseText) {
  // The number is replaced before the text is split into runs, so 第12章 is converted as the single
  // run 第十二章. The comma in "1,000" separates two numbers, and the second, 000, is read as zero. A
  // number too long to be read stays as digits.
  expect_phonemes({
      {"第12章", zh("第十二章")},
      {"3.14", zh("三一角四分")},
      {"100000", zh("一億")},
      {"0.999", zh("零")},
      {"50%", zh("五十") + " %"},
      {"1,000", zh("一") + " ," + " " + zh("零")},
      {"12345678901234567", "12345678901234567"},
      {"mp3", en("mp") + " " + zh("三")},
      {"１２", ""},  // full-width digits are not read, and dropped
  });
}

TEST(G2p, PunctuationTakesTheSpaceBeforeIt) {
  // Marks are mapped to their Western forms and bring one space after them, which is trimmed at
  // the end of the text. The full-width semicolon leaves only the space between its neighbours.
  expect_phonemes({
      {"你好，世界。", zh("你好") + ", " + zh("世界") + "."},
      {"你好；世界", zh("你好") + " " + zh("世界")},
      {"《书》", "“ " + zh("书") + "”"},
      {"中·文", zh("中") + "· " + zh("文")},
      {"好！", zh("好") + "!"},
  });
}

TEST(G2p, EnglishWordsAndTheSpacesBetweenThem) {
  // A comma directly followed by a word gets a space, and one that already has a space does not
  // get a second. A space also separates Chinese from English where the text has none.
  expect_phonemes({
      {"Hello,world", en("hello") + ", " + en("world")},
      {"Hello, world", en("hello") + ", " + en("world")},
      {"Hello  world", en("hello") + "  " + en("world")},  // the spaces are copied
      {"OK TTS", "ˈOkˈA tˈitˈiˈɛs"},
      {"中文English", zh("中文") + " " + en("english")},
      {"English中文", en("english") + " " + zh("中文")},
      {"«a»", "«" + en("a") + "»"},
      {"Éclair", "Éclair"},
      {"a·b", en("a") + "·" + en("b")},
      {"x!y", en("x") + "! " + en("y")},
  });
}

TEST(G2p, TextOutsideTheThreeRunsIsDropped) {
  EXPECT_EQ(v11("かなＡ한😀"), "");
  EXPECT_EQ(v11("好「书」"), zh("好") + " " + zh("书"));
}

TEST(G2p, FirstGenerationWritesEachWordInIpa) {
  auto out = g2p("中文，你好", false);
  ASSERT_TRUE(out.ok()) << out.error().debug();
  // Words from the segmenter, each followed by a space; the comma takes the space before it.
  EXPECT_EQ(*out, "ꭧʊ→ŋwə↗n, ni↓xau↓");
  // The character is read as the syllable yo, whose final has no IPA entry. The whole call fails
  // and the part already converted is not returned.
  auto yo = g2p("好哟", false);
  ASSERT_FALSE(yo.ok());
  EXPECT_EQ(yo.error().debug(), "Pinyin(FinalNotFound(\"yo\"))");
  // The second generation has no such failure.
  EXPECT_TRUE(g2p("好哟", true).ok());
}

TEST(G2p, NulInsideAnEnglishTokenFailsTheCall) {
  // The length is in bytes: six for 你好, one for the space, four for don' and one each for the NUL
  // and the t.
  auto out = g2p(std::string("你好 don'\0t", 13), true);
  ASSERT_FALSE(out.ok());
  EXPECT_EQ(out.error().kind(), G2PErrorKind::Nul);
}

}  // namespace
}  // namespace scrivly::murmelo
