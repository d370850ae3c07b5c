/*
 * Checks how pinyin readings become zhuyin text from two sides: word_zhuyin on whole words, and
 * syllable_pieces on the initial, final and tone that one reading is cut into. Both run over
 * tables of literal cases, so a changed rule shows as a failing row. A third test fixes how the
 * punctuation lookup matches.
 */
#include "murmelo/g2p/zhuyin.h"

#include <gtest/gtest.h>

namespace scrivly::murmelo {
namespace {

using Readings = std::vector<std::string>;

TEST(WordZhuyin, Syllables) {
  struct Case {
    Readings readings;
    const char* text;
  };
  // A syllable without a tone digit gets tone 5, so "ma" gives ㄇㄚ5, and a final that has no symbol
  // gives ❓, as in "yo1".
  const Case cases[] = {
      {{"shiii4"}, "ㄕ十4"}, {{"zii3"}, "ㄗㄭ3"}, {{"lü4"}, "ㄌㄩ4"}, {{"lv4"}, "ㄌㄩ4"},
      {{"ju2"}, "ㄐㄩ2"}, {{"yue4"}, "月4"}, {{"you3"}, "又3"}, {{"xiong2"}, "ㄒ用2"},
      {{"ma"}, "ㄇㄚ5"}, {{"erR2"}, "ㄦR2"}, {{"erR5"}, "ㄦR5"}, {{"ni2", "hao3"}, "ㄋㄧ2ㄏㄠ3"},
      {{"shi"}, "ㄕㄧ5"}, {{"yo1"}, "❓1"}, {{"m2"}, "ㄇ❓2"}, {{}, "❓"},
      // Compound finals, the rewrites of y and w and the contractions.
      {{"yuan2"}, "元2"}, {{"yun2"}, "云2"}, {{"ying1"}, "应1"}, {{"ya1"}, "压1"}, {{"yi1"}, "ㄧ1"},
      {{"wei4"}, "为4"}, {{"wen2"}, "文2"}, {{"wu3"}, "ㄨ3"}, {{"weng1"}, "瓮1"}, {{"wo3"}, "我3"},
      {{"wa1"}, "穵1"}, {{"wai4"}, "外4"}, {{"wan4"}, "万4"}, {{"wang2"}, "王2"},
      {{"liu2"}, "ㄌ又2"}, {{"gui4"}, "ㄍ为4"}, {{"lun2"}, "ㄌ文2"}, {{"jun4"}, "ㄐ云4"},
      {{"quan2"}, "ㄑ元2"}, {{"xue2"}, "ㄒ月2"}, {{"chuan2"}, "ㄔ万2"}, {{"zhong1"}, "ㄓ中1"},
      {{"jiang1"}, "ㄐ阳1"}, {{"jian4"}, "ㄐ言4"}, {{"xiao3"}, "ㄒ要3"}, {{"yin1"}, "阴1"},
      {{"yong4"}, "用4"}, {{"jia1"}, "ㄐ压1"}, {{"huai2"}, "ㄏ外2"}, {{"nüe4"}, "ㄋ月4"},
      {{"ri4"}, "ㄖㄧ4"}, {{"riii4"}, "ㄖ十4"}, {{"ci2"}, "ㄘㄧ2"},
      // Punctuation passes through; an empty reading gives no pieces.
      {{","}, ","}, {{"ni3", ""}, "ㄋㄧ3"},
  };
  for (const Case& c : cases) EXPECT_EQ(word_zhuyin(c.readings), c.text) << c.readings.size();
}

TEST(WordZhuyin, PiecesOfOneReading) {
  struct Case {
    const char* reading;
    std::vector<std::string> pieces;
  };
  // After j, u is read as v: "ju2" splits into j, v and 2. A missing final stays as an empty
  // piece, so the tone keeps its place.
  const Case cases[] = {
      {"m2", {"m", "", "2"}},
      {"xiong2", {"x", "iong", "2"}},
      {"ma", {"m", "a", "5"}},
      {"shiii4", {"sh", "iii", "4"}},
      {"", {}},
      {"ju2", {"j", "v", "2"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> pieces;
    syllable_pieces(c.reading, pieces);
    EXPECT_EQ(pieces, c.pieces) << c.reading;
  }
}

TEST(ZhPunctuation, ContainsIsASubstringTest) {
  EXPECT_EQ(zh_punctuation.size(), 22u);
  EXPECT_TRUE(zh_punctuation_contains(""));
  EXPECT_TRUE(zh_punctuation_contains(","));
  EXPECT_TRUE(zh_punctuation_contains("…\"("));
  // The argument must occur as one unbroken run: "," matches, ",;" does not.
  EXPECT_FALSE(zh_punctuation_contains(",;"));
  EXPECT_FALSE(zh_punctuation_contains("，"));
}

}  // namespace
}  // namespace scrivly::murmelo
