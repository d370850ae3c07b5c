#pragma once
// The English pronunciation engine (espeak-ng with its installed data, voice "en-us"). It keeps
// process-wide state: it is initialised once, and every call runs under one process-wide lock.

#include <optional>
#include <string>
#include <string_view>

namespace scrivly::espeak {

// The longest word in bytes the engine's input buffer takes (a terminator follows).
inline constexpr std::size_t kMaxWordBytes = 839;

// Loads the library, the engine and its English dictionary on the first call; later calls only
// report the outcome. A failure is written once to standard error.
bool load_once();

// The IPA phonemes of one UTF-8 word without NUL bytes, as the engine returns them (not checked
// to be UTF-8). nullopt when the engine did not load or the word is longer than kMaxWordBytes:
// the engine is then not called.
std::optional<std::string> word_to_ipa(std::string_view word);

}  // namespace scrivly::espeak
