/*
 * Holds words, their prefixes and their frequencies in two levels: a read-only table, and a map of
 * keys set later that hides table entries with the same key. Reads try the map first, then the
 * table record if it belongs to this dictionary's layer. A write copies the table's entry into the
 * map, changes it there, adjusts the total and word count by the difference, and adds missing
 * prefixes. Map keys are views, so their bytes must sit in the arena or outlive the dictionary.
 */
#include "platform/segmenter/dictionary.h"

#include <cstring>
#include <limits>

#include "platform/segmenter/han.h"

namespace scrivly::segmenter {
namespace {

constexpr std::size_t kArenaBlock = 1 << 20;

// Takes one to twelve digits and nothing else, so the largest value is 999999999999 and the sum
// cannot overflow. set_word_stored later narrows it to 32 bits.
bool parse_frequency(std::string_view text, std::int64_t& value) {
  if (text.empty() || text.size() > 12) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

}  // namespace

// A default Slot carries tag number 0, and lookups index tags_ with it, so number 0 must exist
// from the start.
WordDictionary::WordDictionary() { intern_tag(""); }

WordDictionary::WordDictionary(WordTable table, std::size_t layer) : table_(table), layer_(layer) {
  if (table_.empty() || layer_ >= kWordLayers) {
    table_ = WordTable();
    intern_tag("");
    return;
  }
  // The order is kept because table records refer to tags by position; tags interned later get the
  // numbers after them.
  tags_.assign(table_.bytes().tags.begin(), table_.bytes().tags.end());
  if (tags_.empty()) intern_tag("");
  total_ = table_.bytes().totals[layer_];
  word_count_ = static_cast<std::size_t>(table_.bytes().word_counts[layer_]);
}

WordDictionary WordDictionary::from_text(std::string_view lines) {
  WordDictionary dict;
  // The words stay in one copy of the text; entries are views into it.
  auto block = std::make_unique<char[]>(lines.size() + 1);
  std::memcpy(block.get(), lines.data(), lines.size());
  std::string_view text(block.get(), lines.size());
  // Moving the pointer leaves the characters where they are, so `text` stays valid. arena_left_ is
  // still 0, so the first non-empty store() opens a block of its own.
  dict.arena_.push_back(std::move(block));
  dict.words_ = FlatStringMap<Slot>(lines.size() / 8);
  while (!text.empty()) {
    std::string_view line = next_line(text);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string_view word = next_field(line);
    std::int64_t freq = 0;
    if (word.empty() || !parse_frequency(next_field(line), freq)) continue;
    std::string_view tag = next_field(line);
    dict.set_word_stored(word, freq, tag);
  }
  return dict;
}

std::optional<WordDictionary::Slot> WordDictionary::table_slot(std::uint32_t index) const {
  if (index == kNoSlot) return std::nullopt;
  const WordRecord record = table_.record(index);
  // One record serves several layers, one bit each: layer 1 tests the bit of value 2. A key found
  // without that bit is absent here.
  if ((record.layers & (1u << layer_)) == 0) return std::nullopt;
  return Slot{record.freqs[layer_], record.tags[layer_]};
}

std::optional<WordDictionary::Slot> WordDictionary::find_slot(std::string_view key) const {
  if (words_.size() != 0) {
    if (key.size() == 3) {
      std::size_t length = 0;
      const char32_t c = decode_at(key, 0, length);
      if (length == 3 && c >= kSingleFirst && c < kSingleEnd) {
        if (!singles_.empty() && singles_[c - kSingleFirst].present) return singles_[c - kSingleFirst].slot;
        // A miss in the flat table needs no search of words_, because held_slot copies each such
        // key into both.
        return table_slot(key);
      }
    }
    if (const Slot* slot = words_.find(key)) return *slot;
  }
  return table_slot(key);
}

WordDictionary::Single* WordDictionary::single_of(std::string_view key) {
  if (key.size() != 3) return nullptr;
  std::size_t length = 0;
  const char32_t c = decode_at(key, 0, length);
  if (length != 3 || c < kSingleFirst || c >= kSingleEnd) return nullptr;
  if (singles_.empty()) singles_.resize(kSingleEnd - kSingleFirst);
  return &singles_[c - kSingleFirst];
}

std::optional<WordEntry> WordDictionary::lookup_held(std::string_view word) const {
  const std::optional<Slot> slot = find_slot(word);
  if (!slot || slot->freq == 0) return std::nullopt;
  return WordEntry{slot->freq, tags_[slot->tag]};
}

Probe WordDictionary::probe_held(std::string_view piece, std::int64_t& freq) const {
  const std::optional<Slot> slot = find_slot(piece);
  if (!slot) return Probe::Absent;
  freq = slot->freq;
  return slot->freq == 0 ? Probe::PrefixOnly : Probe::Word;
}

void WordDictionary::set_word(std::string_view word, std::int64_t freq, std::string_view tag) {
  const Slot* held = words_.find(word);
  set_word_stored(held != nullptr ? word : store(word), freq, tag);
}

WordDictionary::Slot* WordDictionary::held_slot(std::string_view key, bool& inserted) {
  const std::optional<Slot> in_table = table_slot(key);
  Slot* slot = words_.find_or_insert(key, in_table.value_or(Slot{}), inserted);
  // Prefixes reach the map only through here, so without this copy find_slot would miss a
  // single-character prefix.
  if (Single* single = single_of(key); single != nullptr && inserted) *single = Single{*slot, true};
  // New to the dictionary only when the table does not hold it either.
  inserted = inserted && !in_table;
  return slot;
}

void WordDictionary::set_word_stored(std::string_view word, std::int64_t freq, std::string_view tag) {
  if (word.empty()) return;
  // Clamped to the 32 bits of a slot: -5 becomes 0 and 999999999999 becomes 4294967295.
  const auto stored_freq = static_cast<std::uint32_t>(
      freq < 0 ? 0 : (freq > std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max() : freq));
  bool inserted = false;
  Slot* slot = held_slot(word, inserted);
  const bool was_word = slot->freq != 0;
  // Only the difference is added: going from 5 to 8 adds 3.
  total_ += static_cast<std::int64_t>(stored_freq) - slot->freq;
  slot->freq = stored_freq;
  if (!was_word || !tag.empty()) slot->tag = intern_tag(tag);
  if (!was_word && stored_freq != 0) ++word_count_;
  if (was_word && stored_freq == 0) --word_count_;
  // The copy made in held_slot predates the new frequency and tag, so it is written again.
  if (Single* single = single_of(word)) *single = Single{*slot, true};
  if (!inserted) return;
  // Every shorter prefix, as a view into the same bytes.
  std::size_t pos = 0;
  while (true) {
    std::size_t length = 0;
    decode_at(word, pos, length);
    pos += length;
    if (pos >= word.size()) break;
    bool prefix_inserted = false;
    // A nine-byte word of three characters adds its first 3 and 6 bytes; a prefix that is already
    // a word keeps its frequency. An insertion may move the map's entries, so `slot` must not be
    // used from here on.
    held_slot(word.substr(0, pos), prefix_inserted);
  }
}

std::uint16_t WordDictionary::intern_tag(std::string_view tag) {
  for (std::size_t i = 0; i < tags_.size(); ++i)
    if (tags_[i] == tag) return static_cast<std::uint16_t>(i);
  owned_tags_.emplace_back(tag);
  tags_.push_back(owned_tags_.back());
  return static_cast<std::uint16_t>(tags_.size() - 1);
}

std::string_view WordDictionary::store(std::string_view text) {
  // Text that does not fit opens a new block and leaves the old remainder unused; earlier blocks
  // stay put, so views into them hold.
  if (text.size() > arena_left_) {
    const std::size_t size = text.size() > kArenaBlock ? text.size() : kArenaBlock;
    arena_.push_back(std::make_unique<char[]>(size));
    arena_next_ = arena_.back().get();
    arena_left_ = size;
  }
  std::memcpy(arena_next_, text.data(), text.size());
  std::string_view stored(arena_next_, text.size());
  arena_next_ += text.size();
  arena_left_ -= text.size();
  return stored;
}

}  // namespace scrivly::segmenter
