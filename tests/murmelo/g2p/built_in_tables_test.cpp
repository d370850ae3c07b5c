// The tables compiled in hold exactly what the text parsers make of the text forms they were
// made from: every word and prefix of both dictionaries, the model, every character reading and
// every phrase's syllables.

#include <gtest/gtest.h>

#include <charconv>
#include <map>
#include <unordered_map>

#include "murmelo/g2p/readings.h"
#include "murmelo/phrases/phrase_table.h"
#include "platform/blob/blob.h"
#include "platform/segmenter/default/default_segmenter.h"
#include "platform/segmenter/default/embedded.h"
#include "platform/segmenter/han.h"
#include "tools/g2p_data/text_forms.h"

namespace scrivly::murmelo {
namespace {

using segmenter::Probe;
using segmenter::WordDictionary;
using segmenter::WordEntry;

// What a dictionary reports for one key; the entry is compared only when the kind is Word.
struct Held {
  Probe kind;
  WordEntry entry;
};

// Copies each key into an owned string, so the result does not depend on the dictionary's storage.
// A key visited twice fails the test, and its first entry stays.
std::unordered_map<std::string, Held> everything_in(const WordDictionary& dict) {
  std::unordered_map<std::string, Held> held;
  dict.for_each([&](std::string_view key, Probe kind, const WordEntry& entry) {
    EXPECT_TRUE(held.emplace(std::string(key), Held{kind, entry}).second) << "twice: " << key;
  });
  return held;
}

// The reference dictionary and the built-in one agree on every key, looked up by its text.
void expect_same_dictionary(const WordDictionary& reference, const WordDictionary& built_in) {
  EXPECT_EQ(built_in.total(), reference.total());
  EXPECT_EQ(built_in.word_count(), reference.word_count());
  const std::unordered_map<std::string, Held> expected = everything_in(reference);
  // The loop below asks only for keys of the reference, so a surplus built-in key would go
  // unnoticed there; equal key counts rule it out.
  std::size_t built_in_keys = 0;
  built_in.for_each([&](std::string_view, Probe, const WordEntry&) { ++built_in_keys; });
  EXPECT_EQ(built_in_keys, expected.size());
  std::size_t differing = 0;
  for (const auto& [key, held] : expected) {
    // No expected result is -1, so a probe that leaves it unwritten shows up. For a word, probe
    // and lookup must both give the reference's frequency; for any other key the probe must set 0
    // and lookup must find nothing.
    std::int64_t freq = -1;
    const Probe kind = built_in.probe(key, freq);
    const std::optional<WordEntry> entry = built_in.lookup(key);
    const bool same = kind == held.kind && (held.kind == Probe::Word ? freq == held.entry.freq && entry == held.entry
                                                                       : freq == 0 && !entry);
    // Counts every difference but prints only the first five, so a badly wrong table does not
    // flood the output.
    if (!same && ++differing <= 5) ADD_FAILURE() << "differs: " << key;
    // A key one character longer is held only when the reference holds it.
    const std::string longer = key + "\xE3\x80\x82";  // 。
    // Only the kind matters here; contains() comes first because at() throws for a key that is not
    // held.
    if (built_in.probe(longer, freq) != (expected.contains(longer) ? expected.at(longer).kind : Probe::Absent) &&
        ++differing <= 5)
      ADD_FAILURE() << "differs: " << longer;
  }
  EXPECT_EQ(differing, 0u);
}

// Parsed on the first call and shared by the tests that need it. The text is static too and is
// built before the table, so it outlives any views the table keeps into it.
const PhraseTable& reference_phrases() {
  static const std::string text = blob::decompress(tools::text_form_phrase_list());
  static const PhraseTable table = PhraseTable::parse(text);
  return table;
}

TEST(BuiltInTables, BothDictionariesHoldWhatTheTextGives) {
  const std::string text = blob::decompress(tools::text_form_dictionary());
  ASSERT_FALSE(text.empty());
  const WordDictionary reference = WordDictionary::from_text(text);
  expect_same_dictionary(reference, segmenter::default_segmenter().dictionary());

  // The extended dictionary is rebuilt from the same base text plus the phrases, each with its
  // stored frequency. The model stays empty because only the dictionaries are compared.
  segmenter::Segmenter extended(WordDictionary::from_text(text), segmenter::HmmModel{});
  const std::vector<std::uint32_t> freqs = read_frequencies(blob::decompress(tools::text_form_phrase_frequencies()));
  ASSERT_TRUE(add_phrases_with(extended, reference_phrases(), freqs));
  expect_same_dictionary(extended.dictionary(),
                         segmenter::default_segmenter(segmenter::BuiltInWords::Extended).dictionary());
}

TEST(BuiltInTables, TheModelIsTheOneTheTextGives) {
  const std::string text = blob::decompress(tools::text_form_hmm_model());
  ASSERT_FALSE(text.empty());
  const segmenter::HmmModel reference = segmenter::HmmModel::from_text(text);
  const segmenter::HmmModel::Tables& built_in = segmenter::embedded_hmm_tables();
  EXPECT_EQ(built_in.start, reference.tables().start);
  EXPECT_EQ(built_in.trans, reference.tables().trans);
  // Without this floor, two empty tables would count as equal.
  EXPECT_GT(built_in.emit_chars.size(), 20000u);
  EXPECT_TRUE(built_in.emit_chars == reference.tables().emit_chars);
  EXPECT_TRUE(built_in.emit_rows == reference.tables().emit_rows);
  EXPECT_TRUE(built_in.emit_flat == reference.tables().emit_flat);
}

TEST(BuiltInTables, EveryCharacterHasTheReadingOfItsLine) {
  const std::string text = blob::decompress(tools::text_form_char_readings());
  std::map<char32_t, std::string_view> expected;
  std::string_view lines = text;
  while (!lines.empty()) {
    const std::string_view line = segmenter::next_line(lines);
    const std::size_t space = line.find(' ');
    unsigned long cp = 0;
    // A line is a hexadecimal code point, a space and the reading: "96F6 ling2" gives 0x96F6 and
    // "ling2". Parsing must stop exactly at the space, so a malformed number fails. The map's
    // readings are views, so the text must outlive it.
    ASSERT_EQ(std::from_chars(line.data(), line.data() + space, cp, 16).ptr, line.data() + space) << line;
    ASSERT_TRUE(expected.emplace(static_cast<char32_t>(cp), line.substr(space + 1)).second) << "twice: " << line;
  }
  ASSERT_GT(expected.size(), 40000u);
  std::size_t differing = 0;
  // Asks for every code point below the bound, not just the listed ones: a character without a
  // line must give an empty reading.
  for (char32_t cp = 0; cp < 0x32400; ++cp) {
    const auto it = expected.find(cp);
    const std::string_view reading = it == expected.end() ? std::string_view{} : it->second;
    if (char_reading(cp) != reading && ++differing <= 5) ADD_FAILURE() << std::hex << "U+" << static_cast<std::uint32_t>(cp);
  }
  EXPECT_EQ(differing, 0u);
}

TEST(BuiltInTables, EveryPhraseHasItsSyllablesAndOtherWordsNone) {
  const PhraseTable& phrases = reference_phrases();
  ASSERT_GT(phrases.phrases().size(), 100000u);
  std::size_t differing = 0;
  for (std::string_view phrase : phrases.phrases())
    if (phrase_syllables(phrase) != *phrases.syllables(phrase) && ++differing <= 5) ADD_FAILURE() << phrase;
  // The opposite direction: dictionary keys that are not phrases must give no syllables, which
  // catches a lookup that answers for a word it does not hold.
  segmenter::default_segmenter().dictionary().for_each([&](std::string_view key, Probe, const WordEntry&) {
    if (!phrases.syllables(key) && !phrase_syllables(key).empty() && ++differing <= 5) ADD_FAILURE() << key;
  });
  EXPECT_EQ(differing, 0u);
}

}  // namespace
}  // namespace scrivly::murmelo
