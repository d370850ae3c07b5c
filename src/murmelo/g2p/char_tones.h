#pragma once
// The tone of each character's default reading, for rules that ask only whether a character
// has a reading and whether it is a third tone.

#include <cstdint>

namespace scrivly::murmelo {

struct CharTone {
  bool has_reading = false;
  bool third = false;  // the reading ends in "3"
};

// The tone of char_reading(cp); the characters of the reading table's flat range are looked up
// in a table made on the first call.
CharTone char_tone(char32_t cp);

}  // namespace scrivly::murmelo
