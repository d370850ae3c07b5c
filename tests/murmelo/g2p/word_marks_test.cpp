#include "murmelo/g2p/word_marks.h"

#include <gtest/gtest.h>

namespace scrivly::murmelo {
namespace {

using Readings = std::vector<std::string>;

TEST(MarkApical, VowelsAfterSibilantsAndRetroflexes) {
  const std::pair<const char*, const char*> cases[] = {
      {"zi3", "zii3"}, {"ci2", "cii2"}, {"si4", "sii4"}, {"shi4", "shiii4"}, {"zhi1", "zhiii1"},
      {"chi1", "chiii1"}, {"ri4", "riii4"}, {"shi", "shi"}, {"zi", "zi"}, {"zhu4", "zhu4"},
      {"sa1", "sa1"}, {"3", "3"}, {"", ""},
  };
  for (const auto& [in, out] : cases) {
    std::string reading = in;
    mark_apical(reading);
    EXPECT_EQ(reading, out) << in;
  }
}

TEST(ApplyErhua, ForcedPlainAndExemptWords) {
  struct Case {
    const char* word;
    const char* tag;
    Readings in;
    Readings out;
  };
  const Case cases[] = {
      // A final 儿 read er1 is read er2; then it carries the mark.
      {"花园儿", "n", {"hua1", "yuan2", "er1"}, {"hua1", "yuan2", "erR2"}},
      {"一点儿", "m", {"yi4", "dian3", "er5"}, {"yi4", "dian3", "erR5"}},
      // Plain words and the tags a, j and nr take no mark.
      {"女儿", "n", {"nü3", "er2"}, {"nü3", "er2"}},
      {"小女儿", "n", {"xiao3", "nü3", "er2"}, {"xiao3", "nü3", "er2"}},
      {"花园儿", "nr", {"hua1", "yuan2", "er1"}, {"hua1", "yuan2", "er2"}},
      {"花园儿", "a", {"hua1", "yuan2", "er2"}, {"hua1", "yuan2", "er2"}},
      // Forced words take it whatever their tag, when the reading allows it.
      {"胡同儿", "nr", {"hu2", "tong2", "er2"}, {"hu2", "tong2", "erR2"}},
      {"小院儿", "n", {"xiao3", "yuan4", "er"}, {"xiao3", "yuan4", "er"}},
      // A word of one character is never marked.
      {"儿", "n", {"er2"}, {"er2"}},
      // Reading counts that differ from the character count: nothing is read past either end.
      {"儿", "n", {"er1", "er1"}, {"er1", "er1"}},
      {"花儿园", "n", {"hua1", "er1", "yuan2", "er2"}, {"hua1", "er1", "yuan2", "er2"}},
      {"\xE9\xBF\xAE儿", "n", {"er1"}, {"er1"}},
      {"花园儿", "n", {}, {}},
  };
  for (const Case& c : cases) {
    Readings readings = c.in;
    apply_erhua(c.word, c.tag, readings);
    EXPECT_EQ(readings, c.out) << c.word << " " << c.tag;
  }
}

}  // namespace
}  // namespace scrivly::murmelo
