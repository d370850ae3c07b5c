#pragma once
// Marks on one word's readings: the apical vowels after z, c, s and zh, ch, sh, r, and erhua.

#include <string>
#include <string_view>
#include <vector>

#include "murmelo/g2p/word_chars.h"

namespace scrivly::murmelo {

// mark_apical for a reading of two or more bytes that begins with z, c, s or r.
void mark_apical_sibilant(std::string& reading);

// zi3 becomes zii3, shi4 shiii4, ri4 riii4; readings without a trailing digit stay.
inline void mark_apical(std::string& reading) {
  if (reading.size() > 1 && (reading[0] == 'z' || reading[0] == 'c' || reading[0] == 's' || reading[0] == 'r'))
    mark_apical_sibilant(reading);
}

// A final 儿 read er1 becomes er2; then, unless the word never takes erhua, an er2 or er5 of a
// final 儿 gets "R" before its tone (erR2).
void apply_erhua(std::string_view word, std::string_view tag, std::vector<std::string>& readings);
// apply_erhua for the word whose characters are `chars`, one of them 儿.
void apply_erhua_with_er(const WordChars& chars, std::string_view tag, std::vector<std::string>& readings);
// The same for the word whose characters are `chars`.
inline void apply_erhua(const WordChars& chars, std::string_view tag, std::vector<std::string>& readings) {
  // Both steps need a 儿 in the word.
  if (!readings.empty() && chars.contains(char_key("儿"))) apply_erhua_with_er(chars, tag, readings);
}

}  // namespace scrivly::murmelo
