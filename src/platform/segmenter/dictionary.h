#pragma once
// The segmenter's dictionary: words with a frequency and a part-of-speech tag, every prefix of
// a word (so a scan knows when to stop), and the running total of all frequencies.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/segmenter/flat_string_map.h"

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

  // Lines "word freq tag" (the tag may be missing); a malformed line is skipped.
  static WordDictionary from_text(std::string_view lines);

  // The entry of exactly `word` (words with a frequency of 0 count as absent).
  std::optional<WordEntry> lookup(std::string_view word) const;
  // Whether `piece` is a word, only the start of one, or neither; `freq` gets the word's frequency.
  Probe probe(std::string_view piece, std::int64_t& freq) const;

  // Gives `word` the frequency `freq` (a word with frequency 0 is no longer one); a new word
  // takes `tag`, a word already held keeps its own when `tag` is empty. The total grows by the new and shrinks by the old frequency.
  void set_word(std::string_view word, std::int64_t freq, std::string_view tag);

  std::int64_t total() const { return total_; }
  std::size_t word_count() const { return word_count_; }

 private:
  struct Slot {
    std::uint32_t freq = 0;  // 0: only a prefix of longer words
    std::uint16_t tag = 0;
  };
  // Single characters of the main ideograph blocks are also kept in a flat table by code point:
  // most probes of a cut are for one character, and the table stays in the cache.
  struct Single {
    Slot slot;
    bool present = false;
  };
  static constexpr char32_t kSingleFirst = 0x3400;
  static constexpr char32_t kSingleEnd = 0xA000;
  const Slot* find_slot(std::string_view key) const;
  Single* single_of(std::string_view key);
  // set_word for a key whose bytes outlive the dictionary.
  void set_word_stored(std::string_view word, std::int64_t freq, std::string_view tag);
  std::uint16_t intern_tag(std::string_view tag);
  std::string_view store(std::string_view text);

  FlatStringMap<Slot> words_;
  std::vector<Single> singles_ = std::vector<Single>(kSingleEnd - kSingleFirst);
  std::deque<std::string> tags_;  // stable: entries hand out views of them
  FlatStringMap<std::uint16_t> tag_index_;
  std::vector<std::unique_ptr<char[]>> arena_;
  std::size_t arena_left_ = 0;
  char* arena_next_ = nullptr;
  std::int64_t total_ = 0;
  std::size_t word_count_ = 0;
};

}  // namespace scrivly::segmenter
