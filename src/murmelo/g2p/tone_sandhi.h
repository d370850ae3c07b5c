#pragma once
// Tone changes of spoken Mandarin on one word's readings: 不 and 一, neutral tones of particles,
// suffixes, measure words and listed words, and a third tone before another third tone.
// Positions past the end of the readings are treated as absent: nothing is read or written there.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "murmelo/g2p/word_chars.h"

namespace scrivly::murmelo {

// Drops a trailing digit of `reading`, then appends `tone`.
void set_tone(std::string& reading, char tone);

// Every reading non-empty and ending in "3" (true for none).
bool all_third_tone(const std::vector<std::string>& readings);
bool all_third_tone(const std::vector<std::string_view>& readings);

// Rewrites the tone digits of `readings`, the readings of `word` tagged `tag`.
void apply_tone_sandhi(std::string_view word, std::string_view tag, std::vector<std::string>& readings);
// The same for the word whose characters are `chars`.
void apply_tone_sandhi(const WordChars& chars, std::string_view tag, std::vector<std::string>& readings);

// `word` cut in two around its shortest search-mode sub-word (never called with an empty word).
std::pair<std::string, std::string> split_word(std::string_view word);

}  // namespace scrivly::murmelo
