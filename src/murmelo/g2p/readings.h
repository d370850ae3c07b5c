#pragma once
// Readings of Chinese characters and words: the per-character default reading and the built-in
// phrase table, plus the word segmenter extended by every phrase of that table. All of them read
// tables laid out at build time, in place.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/segmenter/segmenter.h"

namespace scrivly::murmelo {

// For each character of `word` with a reading, its default reading with the tone digit at the
// end ("ling2", "lü4"; neutral tone without digit). Characters without reading give nothing.
std::vector<std::string_view> char_readings(std::string_view word);

// The default reading of one character, or empty when it has none.
std::string_view char_reading(char32_t cp);

// The phrase table's syllables of `word` when it holds it, else its char_readings.
std::vector<std::string> word_readings(std::string_view word);
// word_readings in `out`, whose earlier readings it drops (a caller reusing one vector spares
// its allocations).
void word_readings_into(std::string_view word, std::vector<std::string>& out);
// The same for a word found at `slot` of the built-in word table (the table phrase_segmenter
// reads), without searching it again.
void word_readings_into(std::string_view word, std::uint32_t slot, std::vector<std::string>& out);

// The slot of `word` in the built-in word table, or segmenter::kNoSlot.
std::uint32_t built_in_slot(std::string_view word);

// The phrase table's syllable text of `phrase` ("chao2 yang2"), or empty when it has none.
std::string_view phrase_syllables(std::string_view phrase);

// The segmenter whose dictionary holds every phrase of the phrase table.
const segmenter::Segmenter& phrase_segmenter();

}  // namespace scrivly::murmelo
