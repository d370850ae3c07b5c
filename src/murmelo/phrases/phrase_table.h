#pragma once
// The phrase reading table: lines "phrase syllables", a later line of a phrase replacing the
// earlier one, and the segmenter extended by every phrase in the order of first appearance.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/segmenter/flat_string_map.h"
#include "platform/segmenter/segmenter.h"

namespace scrivly::murmelo {

class PhraseTable {
 public:
  // Views into `text`, which must outlive the table. Lines are trimmed of White_Space; a line
  // without a space is skipped.
  static PhraseTable parse(std::string_view text);

  // The syllable text of exactly `phrase` ("chao2 yang2").
  std::optional<std::string_view> syllables(std::string_view phrase) const;

  // Every phrase once, in the order of its first line.
  const std::vector<std::string_view>& phrases() const { return order_; }

 private:
  // Phrases of one character are few and asked for often: they have a small map of their own.
  static bool is_single_character(std::string_view phrase);
  segmenter::FlatStringMap<std::string_view>& map_for(std::string_view phrase) {
    return is_single_character(phrase) ? single_map_ : map_;
  }
  const segmenter::FlatStringMap<std::string_view>& map_for(std::string_view phrase) const {
    return is_single_character(phrase) ? single_map_ : map_;
  }

  segmenter::FlatStringMap<std::string_view> map_;
  segmenter::FlatStringMap<std::string_view> single_map_;
  std::vector<std::string_view> order_;
};

// Adds every phrase to `seg` in order, each with its suggested frequency against the dictionary
// as extended so far: a word already held keeps its tag, a new one is tagged "x". Returns the
// frequencies given, in order.
std::vector<std::uint32_t> add_phrases(segmenter::Segmenter& seg, const PhraseTable& table);

// The same result from frequencies computed before (one per phrase, in order); false when their
// count does not match.
bool add_phrases_with(segmenter::Segmenter& seg, const PhraseTable& table, std::span<const std::uint32_t> freqs);

// Frequencies as 4-byte little-endian numbers, and back.
std::vector<std::uint32_t> read_frequencies(std::string_view bytes);
std::string write_frequencies(std::span<const std::uint32_t> freqs);

}  // namespace scrivly::murmelo
