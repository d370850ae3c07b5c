#pragma once
// Lays out the Mandarin front end's tables: the default reading of each character, and the
// syllables of each phrase beside its slot in the built-in word table.

#include <optional>
#include <string>
#include <string_view>

#include "murmelo/phrases/phrase_table.h"
#include "platform/segmenter/word_table.h"

namespace scrivly::tools {

// Strings in the layout of murmelo's StringListBytes.
struct BuiltStringList {
  std::string ends;
  std::string text;
  std::uint32_t add(std::string_view s);  // its index
};

struct BuiltReadings {
  BuiltStringList readings;
  std::string flat;
  std::string other_chars;
  std::string other_readings;
};

struct BuiltPhraseSyllables {
  std::string slots;
  BuiltStringList syllables;
};

// From "XXXX reading" lines: a later line wins inside the flat range, the first one outside it.
std::optional<BuiltReadings> build_readings(std::string_view lines, std::string& error);

// The syllables of every phrase of `phrases` at its slot in `words`, which must hold them all.
std::optional<BuiltPhraseSyllables> build_phrase_syllables(const murmelo::PhraseTable& phrases,
                                                           const segmenter::WordTable& words, std::string& error);

}  // namespace scrivly::tools
