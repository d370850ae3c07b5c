#include "murmelo/g2p/tone_sandhi.h"

#include <gtest/gtest.h>

#include "platform/text/utf8.h"

namespace scrivly::murmelo {
namespace {

using Readings = std::vector<std::string>;

struct SandhiCase {
  const char* word;
  const char* tag;
  Readings in;
  Readings out;
};

void expect_sandhi(const SandhiCase& c) {
  Readings readings = c.in;
  apply_tone_sandhi(c.word, c.tag, readings);
  EXPECT_EQ(readings, c.out) << c.word << " " << c.tag;
}

TEST(ToneSandhi, Bu) {
  const SandhiCase cases[] = {
      {"不怕", "v", {"bu4", "pa4"}, {"bu2", "pa4"}},
      {"不好", "a", {"bu4", "hao3"}, {"bu4", "hao3"}},
      {"看不懂", "v", {"kan4", "bu4", "dong3"}, {"kan4", "bu5", "dong3"}},
      {"看不见", "v", {"kan4", "bu4", "jian4"}, {"kan4", "bu5", "jian4"}},
  };
  for (const SandhiCase& c : cases) expect_sandhi(c);
}

TEST(ToneSandhi, Yi) {
  const SandhiCase cases[] = {
      {"一天", "m", {"yi1", "tian1"}, {"yi4", "tian1"}},
      {"一段", "m", {"yi1", "duan4"}, {"yi2", "duan4"}},
      // 一 before 个 first becomes yi2, then 个 after a numeral is neutral.
      {"一个", "m", {"yi1", "ge4"}, {"yi2", "ge5"}},
      {"看一看", "v", {"kan4", "yi1", "kan4"}, {"kan4", "yi5", "kan4"}},
      {"第一", "m", {"di4", "yi1"}, {"di4", "yi1"}},
      {"第一", "m", {"di4", "yi4"}, {"di4", "yi1"}},
      // Digits and 一 alone, and whole Chinese numerals, keep their tones.
      {"一1", "m", {"yi1"}, {"yi1"}},
      {"十一", "m", {"shi2", "yi1"}, {"shi2", "yi1"}},
      {"一一", "m", {"yi1", "yi1"}, {"yi1", "yi1"}},
      // Before punctuation 一 is left alone.
      {"一,", "m", {"yi1", ","}, {"yi1", ","}},
  };
  for (const SandhiCase& c : cases) expect_sandhi(c);
}

TEST(ToneSandhi, NeutralTones) {
  const SandhiCase cases[] = {
      {"奶奶", "n", {"nai3", "nai3"}, {"nai3", "nai5"}},
      // Tagged X the repeat stays; the two third tones then give nai2 nai3.
      {"奶奶", "X", {"nai3", "nai3"}, {"nai2", "nai3"}},
      {"先生", "n", {"xian1", "sheng"}, {"xian1", "sheng5"}},
      {"男子", "n", {"nan2", "zi3"}, {"nan2", "zi3"}},
      {"孩子", "n", {"hai2", "zi3"}, {"hai2", "zi5"}},
      {"我们", "r", {"wo3", "men2"}, {"wo3", "men5"}},
      {"好吧", "y", {"hao3", "ba1"}, {"hao3", "ba5"}},
      {"我的", "r", {"wo3", "de4"}, {"wo3", "de5"}},
      {"了", "ul", {"le4"}, {"le5"}},
      {"了", "v", {"liao3"}, {"liao3"}},
      {"桌上", "s", {"zhuo1", "shang4"}, {"zhuo1", "shang5"}},
      {"进来", "v", {"jin4", "lai2"}, {"jin4", "lai5"}},
      {"几个", "m", {"ji3", "ge4"}, {"ji3", "ge5"}},
      {"三个", "m", {"san1", "ge4"}, {"san1", "ge5"}},
      {"个", "q", {"ge4"}, {"ge5"}},
      {"东西", "n", {"dong1", "xi1"}, {"dong1", "xi5"}},
      {"老东西", "n", {"lao3", "dong1", "xi1"}, {"lao3", "dong1", "xi5"}},
  };
  for (const SandhiCase& c : cases) expect_sandhi(c);
}

TEST(ToneSandhi, ThirdTones) {
  const SandhiCase cases[] = {
      {"你好", "l", {"ni3", "hao3"}, {"ni2", "hao3"}},
      // Three third tones: cut after two characters the first two change, after one only the second.
      {"展览馆", "n", {"zhan3", "lan3", "guan3"}, {"zhan2", "lan2", "guan3"}},
      {"小老虎", "n", {"xiao3", "lao3", "hu3"}, {"xiao3", "lao2", "hu3"}},
      {"好好学", "d", {"hao3", "hao3", "xue2"}, {"hao2", "hao3", "xue2"}},
      {"好好学", "v", {"hao3", "hao3", "xue2"}, {"hao3", "hao5", "xue2"}},  // the repeat is neutral first
      {"买水果", "v", {"mai3", "shui3", "guo3"}, {"mai3", "shui2", "guo3"}},
      // One third tone of three changes nothing, wherever the word is cut.
      {"图书馆", "n", {"tu2", "shu1", "guan3"}, {"tu2", "shu1", "guan3"}},
      {"小学生", "n", {"xiao3", "xue2", "sheng1"}, {"xiao3", "xue2", "sheng1"}},
      {"岂有此理", "i", {"qi3", "you3", "ci3", "li3"}, {"qi2", "you3", "ci2", "li3"}},
  };
  for (const SandhiCase& c : cases) expect_sandhi(c);
}

TEST(ToneSandhi, FewerOrMoreReadingsThanCharacters) {
  // Positions without a reading are left alone; nothing is added or removed.
  const SandhiCase cases[] = {
      {"不怕", "v", {"bu4"}, {"bu4"}},
      {"看一看", "v", {"kan4"}, {"kan4"}},
      {"展览馆", "n", {"zhan3"}, {"zhan2"}},
      {"岂有此理", "i", {"qi3"}, {"qi3"}},
      {"你好", "l", {}, {}},
      {"你", "r", {"ni3", "hao3", "ma"}, {"ni3", "hao3", "ma"}},
      // A listed word with a reading more: the last one is neutral, and so is its second.
      {"东西", "n", {"dong1", "xi1", "xi1"}, {"dong1", "xi5", "xi5"}},
  };
  for (const SandhiCase& c : cases) expect_sandhi(c);
}

TEST(SplitWord, AroundTheShortestSubWord) {
  EXPECT_EQ(split_word("展览馆"), (std::pair<std::string, std::string>{"展览", "馆"}));
  EXPECT_EQ(split_word("你好"), (std::pair<std::string, std::string>{"你好", ""}));
}

TEST(SplitWord, CutsAtACharacterBoundaryBesideFourByteCharacters) {
  // The shortest sub-word is the four-byte 𠮷 in the middle; the first part loses one character.
  const auto [first, second] = split_word("中华人民共和国𠮷天安门");
  EXPECT_EQ(second, "𠮷");
  EXPECT_EQ(first, "中华人民共和国𠮷天安");
  EXPECT_TRUE(text::is_valid_utf8(first));
}

}  // namespace
}  // namespace scrivly::murmelo
