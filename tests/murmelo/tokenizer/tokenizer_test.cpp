#include "murmelo/tokenizer/tokenizer.h"

#include <gtest/gtest.h>

namespace scrivly::murmelo {
namespace {

using Ids = std::vector<std::int64_t>;

TEST(Tokenize, BothVocabularies) {
  struct Case {
    const char* text;
    bool is_v11;
    Ids ids;
  };
  const Case cases[] = {
      {"", true, {0, 0}},
      {"", false, {0, 0}},
      {"ㄋㄧ3", true, {0, 73, 127, 169, 0}},
      {"ㄋㄧ3", false, {0, 0}},
      {"→", false, {0, 171, 0}},
      {"→", true, {0, 0}},
      // Characters outside the vocabulary go: g, a Chinese character that is no symbol, a tab, ❓.
      {"g\t好❓", true, {0, 0}},
      {"g\t好❓", false, {0, 0}},
      {" ", true, {0, 16, 0}},
      {" ", false, {0, 16, 0}},
      {"a\u0303", true, {0, 43, 17, 0}},
      {"a\u0303", false, {0, 43, 17, 0}},
      {"\u0303", true, {0, 17, 0}},
      // Exact matching: no case folding.
      {"Aa", true, {0, 24, 43, 0}},
      // The ids that differ between the generations.
      {"ㄓㄦ月ㄖㄜ3124", true, {0, 23, 85, 99, 126, 140, 169, 171, 172, 173, 0}},
      {"ꭧɚɥɻɤ↓→↗↘", false, {0, 23, 85, 99, 126, 140, 169, 171, 172, 173, 0}},
      {"/R5十ㄭ为ᵻ", true, {0, 7, 34, 170, 144, 141, 165, 177, 0}},
      {"/R5十ㄭ为ᵻ", false, {0, 177, 0}},
      {"ɡ;:,.!?—…\"()“”", false, {0, 92, 1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14, 15, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(tokenize(c.text, c.is_v11), c.ids) << c.text << " v11=" << c.is_v11;
}

TEST(Tokenize, NeverMoreIdsThanCharactersPlusTwo) {
  const std::string text = "ㄋㄧ3/ㄏㄠ3 abc ❓ 中";
  for (bool v11 : {true, false}) EXPECT_LE(tokenize(text, v11).size(), 17u);
}

}  // namespace
}  // namespace scrivly::murmelo
