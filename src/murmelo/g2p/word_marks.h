#pragma once
// Marks on one word's readings: the apical vowels after z, c, s and zh, ch, sh, r, and erhua.

#include <string>
#include <string_view>
#include <vector>

#include "murmelo/g2p/word_chars.h"

namespace scrivly::murmelo {

// zi3 becomes zii3, shi4 shiii4, ri4 riii4; readings without a trailing digit stay.
void mark_apical(std::string& reading);

// A final 儿 read er1 becomes er2; then, unless the word never takes erhua, an er2 or er5 of a
// final 儿 gets "R" before its tone (erR2).
void apply_erhua(std::string_view word, std::string_view tag, std::vector<std::string>& readings);
// The same for the word whose characters are `chars`.
void apply_erhua(const WordChars& chars, std::string_view tag, std::vector<std::string>& readings);

}  // namespace scrivly::murmelo
