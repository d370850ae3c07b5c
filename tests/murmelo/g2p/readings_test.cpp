#include "murmelo/g2p/readings.h"

#include <gtest/gtest.h>

#include "murmelo/phrases/phrase_table.h"
#include "platform/blob/blob.h"
#include "platform/segmenter/default/default_segmenter.h"
#include "tools/g2p_data/text_forms.h"

namespace scrivly::murmelo {
namespace {

using Readings = std::vector<std::string>;

TEST(Readings, CharacterDefaults) {
  EXPECT_EQ(char_readings("零律吗"), (std::vector<std::string_view>{"ling2", "lü4", "ma"}));
  // A character without reading gives nothing.
  EXPECT_EQ(char_readings("\xE9\xBF\xAE好"), (std::vector<std::string_view>{"hao3"}));
  EXPECT_TRUE(char_readings("\xE9\xBF\xAE,a").empty());
}

TEST(Readings, PhraseTableWinsOverCharacters) {
  struct Case {
    const char* word;
    Readings readings;
  };
  const Case cases[] = {
      {"朝阳", {"chao2", "yang2"}},  // the later line wins
      {"那些", {"nei4", "xie1"}},
      {"呗", {"bei5"}},
      {"各地", {"ge4", "di4"}},
      {"不得交头接耳", {"bu4", "de2", "jiao1", "tou2", "jie1", "er3"}},
      {"发卡行", {"fa4", "ka3", "hang2"}},
      {"先生", {"xian1", "sheng"}},  // the general list, neutral tone without digit
      {"女儿", {"nü3", "er2"}},
      {"\xE9\xBF\xAE好", {"hao3"}},  // not a phrase
  };
  for (const Case& c : cases) {
    EXPECT_EQ(word_readings(c.word), c.readings) << c.word;
    // Found once in the built-in table, the word gives the same readings by its slot, into a
    // vector that held others.
    Readings by_slot = {"left", "over", "from", "before", "x", "y", "z"};
    word_readings_into(c.word, built_in_slot(c.word), by_slot);
    EXPECT_EQ(by_slot, c.readings) << c.word;
  }
}

TEST(PhraseSegmenter, HoldsEveryPhraseWithItsTag) {
  const segmenter::Segmenter& seg = phrase_segmenter();
  const segmenter::Segmenter base = segmenter::default_segmenter();
  for (const char* phrase : {"朝辞白帝", "中央八项规定", "不得交头接耳", "各地", "朝阳", "那些", "发卡行", "一一列举"}) {
    const auto entry = seg.lookup(phrase);
    ASSERT_TRUE(entry.has_value()) << phrase;
    const auto before = base.lookup(phrase);
    EXPECT_EQ(entry->tag, before ? before->tag : "x") << phrase;
  }
  // Phrases are kept whole by the ordinary cut.
  const std::vector<std::string_view> words = seg.cut("中央八项规定", true);
  EXPECT_EQ(words, (std::vector<std::string_view>{"中央八项规定"}));
}

TEST(PhraseTable, LaterLinesWinAndOrderIsOfFirstLines) {
  // Lines lose leading and trailing White_Space (here a tab and U+3000) and a CR before LF.
  const std::string text = "  甲乙 jia3 yi3\r\n丙 bing3\t\u3000\n甲乙 jia2 yi3\nnospace\n丁戊 ding1 wu4";
  const PhraseTable table = PhraseTable::parse(text);
  EXPECT_EQ(table.syllables("甲乙"), std::optional<std::string_view>("jia2 yi3"));
  EXPECT_EQ(table.syllables("丁戊"), std::optional<std::string_view>("ding1 wu4"));
  EXPECT_EQ(table.syllables("丙"), std::optional<std::string_view>("bing3"));
  EXPECT_FALSE(table.syllables("nospace").has_value());
  EXPECT_EQ(table.phrases(), (std::vector<std::string_view>{"甲乙", "丙", "丁戊"}));
}

// The frequencies compiled in equal those computed at run time, phrase by phrase in file order:
// each depends only on the phrases before it, so a leading sample of the list shows it.
TEST(PhraseTable, BuiltInFrequenciesEqualThoseComputedInFileOrder) {
  const std::string text = blob::decompress(tools::text_form_phrase_list());
  std::size_t end = 0;
  for (int line = 0; line < 30000; ++line) end = text.find('\n', end) + 1;
  const PhraseTable sample = PhraseTable::parse(std::string_view(text).substr(0, end));
  const std::vector<std::uint32_t> built_in = read_frequencies(blob::decompress(tools::text_form_phrase_frequencies()));
  ASSERT_GE(built_in.size(), sample.phrases().size());

  segmenter::Segmenter computed = segmenter::default_segmenter();
  const std::vector<std::uint32_t> freqs = add_phrases(computed, sample);
  ASSERT_EQ(freqs.size(), sample.phrases().size());
  for (std::size_t i = 0; i < freqs.size(); ++i) ASSERT_EQ(freqs[i], built_in[i]) << sample.phrases()[i];

  segmenter::Segmenter precomputed = segmenter::default_segmenter();
  ASSERT_TRUE(add_phrases_with(precomputed, sample, std::span(built_in).first(freqs.size())));
  EXPECT_EQ(precomputed.dictionary().total(), computed.dictionary().total());
  for (std::string_view phrase : sample.phrases()) EXPECT_EQ(precomputed.lookup(phrase), computed.lookup(phrase));
}

TEST(PhraseTable, FrequencyBytesRoundTrip) {
  const std::vector<std::uint32_t> freqs{0, 1, 255, 256, 0x12345678, 0xFFFFFFFF};
  EXPECT_EQ(read_frequencies(write_frequencies(freqs)), freqs);
  EXPECT_EQ(write_frequencies(std::vector<std::uint32_t>{0x01020304}), std::string("\x04\x03\x02\x01", 4));
}

}  // namespace
}  // namespace scrivly::murmelo
