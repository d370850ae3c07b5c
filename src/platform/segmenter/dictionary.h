#pragma once
// The segmenter's dictionary: words with a frequency and a part-of-speech tag, every prefix of
// a word (so a scan knows when to stop), and the running total of all frequencies. It reads a
// built-in table laid out at build time, or lines of text; words set later are held beside them.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/segmenter/flat_string_map.h"
#include "platform/segmenter/word_table.h"

namespace scrivly::segmenter {

struct WordEntry {
  std::int64_t freq = 0;
  std::string_view tag;
  friend bool operator==(const WordEntry&, const WordEntry&) = default;
};

// What a scan finds for one piece of text.
enum class Probe : std::uint8_t { Absent, PrefixOnly, Word };

class WordDictionary {
 public:
  WordDictionary();
  // Dictionary `layer` of `table` (whose bytes outlive the dictionary).
  WordDictionary(WordTable table, std::size_t layer);

  // Lines "word freq tag" (the tag may be missing); a malformed line is skipped.
  static WordDictionary from_text(std::string_view lines);

  // The entry of exactly `word` (words with a frequency of 0 count as absent).
  std::optional<WordEntry> lookup(std::string_view word) const {
    if (words_.size() != 0) return lookup_held(word);
    return table_entry(table_.find(word));
  }
  // lookup(word) for a word already found in `table`, at `slot` (kNoSlot: not there): without a
  // second search when `table` is this dictionary's and no word has been set here.
  std::optional<WordEntry> lookup_found(std::string_view word, const WordTable& table, std::uint32_t slot) const {
    if (words_.size() != 0 || !table.same_table(table_)) return lookup(word);
    return table_entry(slot);
  }
  // Whether `piece` is a word, only the start of one, or neither; `freq` gets the word's frequency.
  Probe probe(std::string_view piece, std::int64_t& freq) const {
    if (words_.size() != 0) return probe_held(piece, freq);
    return probe_slot(table_.find(piece), freq);
  }

  // The table this dictionary reads alone (no word set here) when it has steps, else null: a
  // scan may then follow its steps and probe the slots they lead to.
  const WordTable* steps_table() const { return words_.size() == 0 && table_.has_steps() ? &table_ : nullptr; }
  // probe() for the key at `slot` of steps_table() (kNoSlot: absent).
  Probe probe_slot(std::uint32_t slot, std::int64_t& freq) const {
    if (slot == kNoSlot) return Probe::Absent;
    const WordRecord record = table_.record(slot);
    if ((record.layers & (1u << layer_)) == 0) return Probe::Absent;
    freq = record.freqs[layer_];
    return freq == 0 ? Probe::PrefixOnly : Probe::Word;
  }

  // Gives `word` the frequency `freq` (a word with frequency 0 is no longer one); a new word
  // takes `tag`, a word already held keeps its own when `tag` is empty. The total grows by the new and shrinks by the old frequency.
  void set_word(std::string_view word, std::int64_t freq, std::string_view tag);

  // The built-in table this dictionary reads (empty for one made from text).
  const WordTable& table() const { return table_; }

  std::int64_t total() const { return total_; }
  std::size_t word_count() const { return word_count_; }

  // Calls f(key, kind, entry) once for every word and prefix held, in no particular order.
  template <class F>
  void for_each(F&& f) const;

 private:
  struct Slot {
    std::uint32_t freq = 0;  // 0: only a prefix of longer words
    std::uint16_t tag = 0;
  };
  // Single characters of the main ideograph blocks set here are also kept in a flat table by
  // code point: most probes of a cut are for one character, and the table stays in the cache.
  struct Single {
    Slot slot;
    bool present = false;
  };
  // The entry at `slot` of the table (kNoSlot: none).
  std::optional<WordEntry> table_entry(std::uint32_t slot) const {
    if (slot == kNoSlot || table_.empty()) return std::nullopt;
    const WordRecord record = table_.record(slot);
    if ((record.layers & (1u << layer_)) == 0 || record.freqs[layer_] == 0) return std::nullopt;
    return WordEntry{record.freqs[layer_], tags_[record.tags[layer_]]};
  }
  // lookup and probe once words have been set here.
  std::optional<WordEntry> lookup_held(std::string_view word) const;
  Probe probe_held(std::string_view piece, std::int64_t& freq) const;
  std::optional<Slot> find_slot(std::string_view key) const;
  std::optional<Slot> table_slot(std::uint32_t index) const;
  std::optional<Slot> table_slot(std::string_view key) const { return table_slot(table_.find(key)); }
  Single* single_of(std::string_view key);
  // set_word for a key whose bytes outlive the dictionary.
  void set_word_stored(std::string_view word, std::int64_t freq, std::string_view tag);
  // Adds `key` to the words set here, starting from what the table holds; whether it was new.
  Slot* held_slot(std::string_view key, bool& inserted);
  std::uint16_t intern_tag(std::string_view tag);
  std::string_view store(std::string_view text);

  WordTable table_;
  std::size_t layer_ = 0;
  // Words and prefixes set after the table was made (all of them for a dictionary from text):
  // they hide the table's entry of the same key.
  FlatStringMap<Slot> words_;
  std::vector<Single> singles_;  // empty until a word is set
  std::vector<std::string_view> tags_;  // the table's tags, then views of owned_tags_
  std::deque<std::string> owned_tags_;  // stable: entries hand out views of them
  std::vector<std::unique_ptr<char[]>> arena_;
  std::size_t arena_left_ = 0;
  char* arena_next_ = nullptr;
  std::int64_t total_ = 0;
  std::size_t word_count_ = 0;
};

template <class F>
void WordDictionary::for_each(F&& f) const {
  auto call = [&](std::string_view key, const Slot& slot) {
    f(key, slot.freq == 0 ? Probe::PrefixOnly : Probe::Word, WordEntry{slot.freq, tags_[slot.tag]});
  };
  words_.for_each(call);
  for (std::uint32_t i = 0; i < table_.slot_count(); ++i) {
    const WordRecord record = table_.record(i);
    const std::string_view key = table_.key(record);
    if (record.key_length == 0 || words_.find(key) != nullptr) continue;
    if (const std::optional<Slot> slot = table_slot(i)) call(key, *slot);
  }
}

}  // namespace scrivly::segmenter
