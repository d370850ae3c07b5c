#include "platform/segmenter/segmenter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/segmenter/default/default_segmenter.h"
#include "platform/segmenter/default/embedded.h"
#include "platform/segmenter/han.h"
#include "platform/text/utf8.h"

namespace scrivly::segmenter {
namespace {

using Words = std::vector<std::string_view>;

const Segmenter& shared_default() {
  static const Segmenter seg = default_segmenter();
  return seg;
}

const Segmenter& phrase_default() {
  static const Segmenter seg = default_segmenter(BuiltInWords::Extended);
  return seg;
}

std::string joined(const Words& words) {
  std::string out;
  for (std::string_view w : words) out += std::string(w) + "/";
  return out;
}

struct CutCase {
  const char* text;
  bool hmm;
  const char* words;  // each word followed by "/"
};

TEST(SegmenterCut, DefaultDictionaryWithAndWithoutTheModel) {
  const CutCase cases[] = {
      {"我来到北京清华大学", false, "我/来到/北京/清华大学/"},
      {"我来到北京清华大学", true, "我/来到/北京/清华大学/"},
      // 杭研 is in no dictionary: the model joins it, the plain route leaves two characters.
      {"他来到了网易杭研大厦", true, "他/来到/了/网易/杭研/大厦/"},
      {"他来到了网易杭研大厦", false, "他/来到/了/网易/杭/研/大厦/"},
      // Without the model, runs of ASCII letters and digits stay together.
      {"买了iPhone12吗", false, "买/了/iPhone12/吗/"},
      // Characters that never join stand alone; a CR LF pair stays one piece.
      {"你好，世界 !\r\n", true, "你好/，/世界/ /!/\r\n/"},
      {"", true, ""},
  };
  for (const CutCase& c : cases) EXPECT_EQ(joined(shared_default().cut(c.text, c.hmm)), c.words) << c.text;
}

TEST(SegmenterCut, WordsCoverTheTextInOrder) {
  const std::string text = "第12章 他说：“我们走吧。”Hello, 3.14%的人\t看一看……𠮷野家\xff";
  for (bool hmm : {false, true}) {
    std::string rebuilt;
    for (std::string_view w : shared_default().cut(text, hmm)) {
      EXPECT_FALSE(w.empty());
      rebuilt += w;
    }
    EXPECT_EQ(rebuilt, text);
  }
}

TEST(SegmenterCut, WithSlotsGivesTheCutAndEachWordsTableSlot) {
  Segmenter with_word = default_segmenter(BuiltInWords::Extended);
  with_word.add_word("杭研", 20, "nz");
  const Segmenter from_text(WordDictionary::from_text("北京 10 ns\n大学 8 n\n"), HmmModel(embedded_hmm_tables()));
  const Segmenter* segmenters[] = {&shared_default(), &phrase_default(), &with_word, &from_text};
  const char* texts[] = {"我来到北京清华大学", "他来到了网易杭研大厦", "第12章 他说：“我们走吧。”Hello, 3.14%的人\r\n",
                         "看一看……𠮷野家\xff鿮鿮", ""};
  for (const Segmenter* seg : segmenters) {
    for (const char* text : texts) {
      for (bool hmm : {false, true}) {
        std::vector<SlottedWord> slotted{{"left over", 0}};
        seg->cut_with_slots(text, hmm, slotted);
        std::vector<SlottedWord> expected;
        for (std::string_view word : seg->cut(text, hmm)) expected.push_back({word, seg->dictionary().table().find(word)});
        EXPECT_EQ(slotted, expected) << text << (hmm ? " with the model" : "");
      }
    }
  }
  // The route's own slots are the table's.
  std::vector<SlottedWord> slotted;
  shared_default().cut_with_slots("清华大学", false, slotted);
  ASSERT_EQ(slotted.size(), 1u);
  EXPECT_NE(slotted[0].slot, kNoSlot);
}

TEST(SegmenterCut, SearchModeListsKnownWindowsBeforeTheWord) {
  const CutCase cases[] = {
      {"小明硕士毕业于中国科学院计算所", true,
       "小明/硕士/毕业/于/中国/科学/学院/科学院/中国科学院/计算/计算所/"},
      // Words of two characters have no windows; three-character windows need four characters.
      {"清华大学", true, "清华/华大/大学/清华大学/"},
  };
  for (const CutCase& c : cases) EXPECT_EQ(joined(shared_default().cut_for_search(c.text, c.hmm)), c.words) << c.text;
}

TEST(SegmenterCut, ShortestSearchPieceIsTheFirstWithTheFewestCharacters) {
  struct Case {
    const char* text;
    const char* shortest;
  };
  const Case cases[] = {
      {"清华大学", "清华"},        // the first known window, not a later one of the same width
      {"清华大学我", "我"},        // a later word of one character beats an earlier window
      {"大学", "大学"},            // no windows in a word of two characters
      {"小明硕士毕业于中国科学院计算所", "于"},
      {"iPhone12", "iPhone12"},
      {"", ""},
  };
  for (const Case& c : cases) {
    const std::string_view text = c.text;
    const std::string_view got = shared_default().shortest_search_piece(text, true);
    EXPECT_EQ(got, c.shortest) << c.text;
    // The same piece of the text as the first with the fewest characters in the full list.
    std::string_view expected = text;
    std::size_t fewest = static_cast<std::size_t>(-1);
    for (std::string_view piece : shared_default().cut_for_search(text, true)) {
      const std::size_t count = character_count(piece);
      if (count < fewest) {
        fewest = count;
        expected = piece;
      }
    }
    EXPECT_EQ(got.data(), expected.data()) << c.text;
    EXPECT_EQ(got.size(), expected.size()) << c.text;
  }
}

TEST(SegmenterText, TheQuickDecodingOfThreeBytesAgreesWithTheFullOne) {
  // Every lead byte of a three-byte sequence with every two bytes after it, and cut short.
  std::size_t differing = 0;
  for (unsigned b0 = 0xE0; b0 <= 0xEF; ++b0) {
    for (unsigned b1 = 0; b1 <= 0xFF; ++b1) {
      for (unsigned b2 = 0; b2 <= 0xFF; ++b2) {
        const char bytes[] = {static_cast<char>(b0), static_cast<char>(b1), static_cast<char>(b2)};
        for (std::size_t size : {std::size_t{2}, std::size_t{3}}) {
          const std::string_view s(bytes, size);
          std::size_t quick = 0;
          std::size_t full = 0;
          if ((decode_at(s, 0, quick) != decode_slow(s, 0, full) || quick != full) && ++differing <= 5)
            ADD_FAILURE() << std::hex << b0 << " " << b1 << " " << b2 << " of " << size;
        }
      }
    }
  }
  EXPECT_EQ(differing, 0u);
}

TEST(SegmenterLookup, ExactWordsOnly) {
  const auto beijing = shared_default().lookup("北京");
  ASSERT_TRUE(beijing.has_value());
  EXPECT_EQ(beijing->tag, "ns");
  EXPECT_GT(beijing->freq, 0);
  EXPECT_FALSE(shared_default().lookup("清华大").has_value());  // only the start of 清华大学
  EXPECT_FALSE(shared_default().lookup("杭研").has_value());
  EXPECT_FALSE(shared_default().lookup("").has_value());
}

// A small dictionary: total 65.
Segmenter small_segmenter() {
  return Segmenter(WordDictionary::from_text("台中 5 ns\n台 10 n\n中 20 f\n正确 30 a\nbad line\n"), HmmModel{});
}

TEST(SegmenterFrequency, SuggestedFrequencyFromThePieces) {
  const Segmenter seg = small_segmenter();
  EXPECT_EQ(seg.dictionary().total(), 65);
  struct Case {
    const char* word;
    std::int64_t freq;
  };
  const Case cases[] = {
      {"中台", 4},  // 20/65 * 10/65 * 65 = 3.07, truncated, plus one
      {"中中", 7},  // 20/65 * 20/65 * 65 = 6.15
      {"正中", 1},  // a piece not in the dictionary counts as 1
  };
  for (const Case& c : cases) EXPECT_EQ(seg.suggest_freq(c.word), c.freq) << c.word;
  // A word's own frequency wins when it is larger than its pieces suggest.
  EXPECT_GE(seg.suggest_freq("正确"), 30);
}

TEST(SegmenterFrequency, AddingWordsKeepsTheRunningTotal) {
  Segmenter seg = small_segmenter();
  seg.add_word("中台", 4, "x");
  EXPECT_EQ(seg.dictionary().total(), 69);
  EXPECT_EQ(seg.lookup("中台"), (WordEntry{4, "x"}));
  // A word already held gets the new frequency: the total loses the old one; an empty tag keeps its tag.
  seg.add_word("台中", 50, "");
  EXPECT_EQ(seg.dictionary().total(), 114);
  EXPECT_EQ(seg.lookup("台中"), (WordEntry{50, "ns"}));
  seg.add_word("正确", 30, "v");
  EXPECT_EQ(seg.lookup("正确")->tag, "v");
  // The new word is cut whole, and its prefix is no word of its own.
  EXPECT_EQ(joined(seg.cut("中台正确", false)), "中台/正确/");
  seg.add_word("台中台中", 100, "x");
  EXPECT_FALSE(seg.lookup("台中台").has_value());
  EXPECT_EQ(joined(seg.cut("台中台中", false)), "台中台中/");
}

TEST(SegmenterLookup, SingleCharactersAndTheirPrefixes) {
  Segmenter seg = small_segmenter();
  EXPECT_EQ(seg.lookup("台"), (WordEntry{10, "n"}));
  // 甲 and 𠀀 (outside the main blocks) only begin words: no entries of their own.
  seg.add_word("甲乙", 5, "n");
  seg.add_word("𠀀乙", 5, "n");
  EXPECT_FALSE(seg.lookup("甲").has_value());
  EXPECT_FALSE(seg.lookup("𠀀").has_value());
  EXPECT_EQ(joined(seg.cut("甲乙𠀀乙", false)), "甲乙/𠀀乙/");
  // Given a frequency they become words; frequency 0 takes the word away again.
  seg.add_word("甲", 7, "m");
  EXPECT_EQ(seg.lookup("甲"), (WordEntry{7, "m"}));
  seg.add_word("台", 0, "");
  EXPECT_FALSE(seg.lookup("台").has_value());
  EXPECT_EQ(seg.dictionary().total(), 65 - 10 + 5 + 5 + 7);
  EXPECT_EQ(joined(seg.cut("台中", false)), "台中/");
}

TEST(SegmenterBuiltIn, TheExtendedDictionaryAddsToTheDefaultOne) {
  const Segmenter extended = default_segmenter(BuiltInWords::Extended);
  EXPECT_FALSE(shared_default().lookup("朝辞白帝").has_value());
  EXPECT_EQ(extended.lookup("朝辞白帝")->tag, "x");
  EXPECT_EQ(extended.lookup("北京")->tag, "ns");
  EXPECT_GT(extended.dictionary().total(), shared_default().dictionary().total());
  EXPECT_GT(extended.dictionary().word_count(), shared_default().dictionary().word_count());
}

TEST(SegmenterBuiltIn, WordsSetLaterHideTheTablesOwn) {
  Segmenter seg = default_segmenter();
  const WordEntry beijing = *seg.lookup("北京");
  const std::int64_t total = seg.dictionary().total();
  seg.add_word("北京", beijing.freq + 5, "");
  EXPECT_EQ(seg.lookup("北京"), (WordEntry{beijing.freq + 5, "ns"}));
  EXPECT_EQ(seg.dictionary().total(), total + 5);
  // A new word brings its prefixes; the prefixes the table holds keep their entries.
  seg.add_word("来到北京清华", 1000000000, "x");
  EXPECT_FALSE(seg.lookup("来到北京清").has_value());
  EXPECT_EQ(seg.lookup("来到")->tag, shared_default().lookup("来到")->tag);
  EXPECT_EQ(joined(seg.cut("我来到北京清华大学", false)), "我/来到北京清华/大学/");
  seg.add_word("来", 0, "");
  EXPECT_FALSE(seg.lookup("来").has_value());
  // The tables themselves stay as they are.
  EXPECT_EQ(shared_default().lookup("北京"), beijing);
  EXPECT_TRUE(shared_default().lookup("来").has_value());
  EXPECT_EQ(joined(shared_default().cut("我来到北京清华大学", false)), "我/来到/北京/清华大学/");
}

TEST(SegmenterBuiltIn, AWordFoundInTheTableIsLookedUpByItsSlot) {
  const WordTable table(embedded_word_table());
  const WordTable other;
  Segmenter seg = default_segmenter(BuiltInWords::Extended);
  // The extended dictionary's own words, a prefix only, a word of the default dictionary alone
  // and a word absent from both.
  for (const char* word : {"北京", "朝辞白帝", "朝辞白", "我", "\xE9\xBF\xAE\xE9\xBF\xAE"}) {
    const std::uint32_t slot = table.find(word);
    EXPECT_EQ(seg.dictionary().lookup_found(word, table, slot), seg.lookup(word)) << word;
    // Another table's slot says nothing: the word is searched.
    EXPECT_EQ(seg.dictionary().lookup_found(word, other, 0), seg.lookup(word)) << word;
  }
  // A dictionary without a table holds nothing at any slot.
  EXPECT_FALSE(WordDictionary().lookup_found("北京", other, 0).has_value());
  // Once words are set here, the word is searched whatever the slot says.
  const std::uint32_t beijing = table.find("北京");
  seg.add_word("北京", 7, "x");
  EXPECT_EQ(seg.dictionary().lookup_found("北京", table, beijing), (WordEntry{7, "x"}));
  EXPECT_EQ(seg.dictionary().lookup_found("北京", table, kNoSlot), (WordEntry{7, "x"}));
}

TEST(SegmenterBuiltIn, EveryKeyIsReachedByStepsFromItsFirstCharacter) {
  const WordTable table(embedded_word_table());
  ASSERT_TRUE(table.has_steps());
  std::size_t keys = 0;
  std::size_t differing = 0;
  for (std::uint32_t i = 0; i < table.slot_count(); ++i) {
    const std::string_view key = table.key(table.record(i));
    if (key.empty()) continue;
    ++keys;
    std::size_t length = 0;
    decode_at(key, 0, length);
    std::uint32_t slot = table.find(key.substr(0, length));
    for (std::size_t pos = length; pos < key.size(); pos += length) slot = table.step(slot, decode_at(key, pos, length));
    if (slot != i && ++differing <= 5) ADD_FAILURE() << key;
  }
  EXPECT_GT(keys, 300000u);
  EXPECT_EQ(differing, 0u);
  // A character that no key continues with, and a start that is no key, lead nowhere.
  const std::uint32_t beijing = table.find("北京");
  ASSERT_NE(beijing, kNoSlot);
  EXPECT_EQ(table.step(beijing, U'\U00010000'), kNoSlot);
  EXPECT_EQ(table.step(kNoSlot, U'京'), kNoSlot);
  EXPECT_EQ(table.step(table.find("北"), U'京'), beijing);
}

// Every large frequency of the records has its logarithm in the table, the very value std::log
// gives; other frequencies have none.
TEST(SegmenterBuiltIn, LargeFrequenciesCarryTheirLogarithm) {
  const WordTable table(embedded_word_table());
  std::size_t large = 0;
  for (std::uint32_t i = 0; i < table.slot_count(); ++i) {
    for (const std::uint32_t freq : table.record(i).freqs) {
      if (freq < kLargeFrequency) continue;
      ++large;
      double log = 0;
      ASSERT_TRUE(table.large_log(freq, log)) << freq;
      EXPECT_EQ(log, std::log(static_cast<double>(freq))) << freq;
    }
  }
  EXPECT_GT(large, 50u);
  double log = -1;
  for (const std::uint32_t freq : {0u, 1u, kLargeFrequency - 1, 0xFFFFFFF0u}) {
    EXPECT_FALSE(table.large_log(freq, log)) << freq;
    EXPECT_EQ(log, -1);
  }
  EXPECT_FALSE(WordTable().large_log(kLargeFrequency, log));
}

TEST(SegmenterModel, TheFlatIndexFindsTheRowsTheSearchFinds) {
  const HmmModel::Tables& built_in = embedded_hmm_tables();
  ASSERT_FALSE(built_in.emit_flat.empty());
  HmmModel::Tables searched = built_in;
  searched.emit_flat = {};
  const HmmModel flat(built_in);
  const HmmModel search(searched);
  // Every unified ideograph (the flat range) in runs of five, then characters of extension A and a
  // supplementary one, which the search finds.
  std::size_t differing = 0;
  for (char32_t first = 0x4E00; first < 0xA000; first += 5) {
    std::string run;
    for (char32_t c = first; c < first + 5 && c < 0xA000; ++c) text::append_utf8(run, c);
    if (joined(flat.cut(run)) != joined(search.cut(run)) && ++differing <= 5) ADD_FAILURE() << run;
  }
  EXPECT_EQ(differing, 0u);
  for (const char* run : {"杭研大厦里的网易员工", "㐀㐁㐂他们", "𠮷野家的牛肉饭"})
    EXPECT_EQ(joined(flat.cut(run)), joined(search.cut(run))) << run;
}

}  // namespace
}  // namespace scrivly::segmenter
