#include "platform/segmenter/dictionary.h"

#include <cstring>
#include <limits>

#include "platform/segmenter/han.h"

namespace scrivly::segmenter {
namespace {

constexpr std::size_t kArenaBlock = 1 << 20;

std::string_view next_field(std::string_view& line) {
  while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  std::size_t end = line.find(' ');
  std::string_view field = line.substr(0, end);
  line.remove_prefix(end == std::string_view::npos ? line.size() : end);
  return field;
}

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

WordDictionary::WordDictionary() { intern_tag(""); }

WordDictionary WordDictionary::from_text(std::string_view lines) {
  WordDictionary dict;
  // The words stay in one copy of the text; entries are views into it.
  auto block = std::make_unique<char[]>(lines.size() + 1);
  std::memcpy(block.get(), lines.data(), lines.size());
  std::string_view text(block.get(), lines.size());
  dict.arena_.push_back(std::move(block));
  dict.words_ = FlatStringMap<Slot>(lines.size() / 8);
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string_view word = next_field(line);
    std::int64_t freq = 0;
    if (word.empty() || !parse_frequency(next_field(line), freq)) continue;
    std::string_view tag = next_field(line);
    dict.set_word_stored(word, freq, tag);
  }
  return dict;
}

std::optional<WordEntry> WordDictionary::lookup(std::string_view word) const {
  const Slot* slot = words_.find(word);
  if (slot == nullptr || slot->freq == 0) return std::nullopt;
  return WordEntry{slot->freq, tags_[slot->tag]};
}

Probe WordDictionary::probe(std::string_view piece, std::int64_t& freq) const {
  const Slot* slot = words_.find(piece);
  if (slot == nullptr) return Probe::Absent;
  freq = slot->freq;
  return slot->freq == 0 ? Probe::PrefixOnly : Probe::Word;
}

void WordDictionary::set_word(std::string_view word, std::int64_t freq, std::string_view tag) {
  const Slot* held = words_.find(word);
  set_word_stored(held != nullptr ? word : store(word), freq, tag);
}

void WordDictionary::set_word_stored(std::string_view word, std::int64_t freq, std::string_view tag) {
  if (word.empty()) return;
  const auto stored_freq = static_cast<std::uint32_t>(
      freq < 0 ? 0 : (freq > std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max() : freq));
  bool inserted = false;
  Slot* slot = words_.find_or_insert(word, Slot{}, inserted);
  const bool was_word = slot->freq != 0;
  total_ += static_cast<std::int64_t>(stored_freq) - slot->freq;
  slot->freq = stored_freq;
  if (!was_word || !tag.empty()) slot->tag = intern_tag(tag);
  if (!was_word && stored_freq != 0) ++word_count_;
  if (was_word && stored_freq == 0) --word_count_;
  if (!inserted) return;
  // Every shorter prefix, as a view into the same bytes.
  std::size_t pos = 0;
  while (true) {
    std::size_t length = 0;
    decode_at(word, pos, length);
    pos += length;
    if (pos >= word.size()) break;
    bool prefix_inserted = false;
    words_.find_or_insert(word.substr(0, pos), Slot{}, prefix_inserted);
  }
}

std::uint16_t WordDictionary::intern_tag(std::string_view tag) {
  if (const std::uint16_t* index = tag_index_.find(tag)) return *index;
  tags_.emplace_back(tag);
  const auto index = static_cast<std::uint16_t>(tags_.size() - 1);
  bool inserted = false;
  tag_index_.find_or_insert(tags_.back(), index, inserted);
  return index;
}

std::string_view WordDictionary::store(std::string_view text) {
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
