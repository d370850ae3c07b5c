#pragma once
// The word lists of the neutral-tone rules.

#include <string_view>

namespace scrivly::murmelo {

// Words no neutral-tone rule touches.
bool is_neutral_exempt_word(std::string_view word);

// Two-character words whose last syllable is neutral.
bool is_neutral_tone_word(std::string_view word);

}  // namespace scrivly::murmelo
