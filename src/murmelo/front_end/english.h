#pragma once
// English words and letters: short all-capital words are spelled letter by letter, every other
// word goes lower-cased to the English pronunciation engine.

#include <string>
#include <string_view>

#include "murmelo/error/g2p_error.h"
#include "platform/base/result.h"

namespace scrivly::murmelo {

// The phonemes of one letter "A" to "Z" or "a" to "z" (empty for any other text).
std::string_view letter_phonemes(char32_t letter);

// The letters' phonemes one after another, without separator ("USA" gives "jˈuˈɛsˈA").
std::string spell_letters(std::string_view word);

// A word of at most three characters "A" to "Z" is spelled; any other goes lower-cased to the
// engine. Nul for a NUL byte in the word, Utf8 for engine output that is not UTF-8. When the
// engine's data failed to load (reported once on standard error), or the word is longer than
// the engine takes, the word gives no phonemes.
Result<std::string, G2PError> word_phonemes(std::string_view word);

}  // namespace scrivly::murmelo
