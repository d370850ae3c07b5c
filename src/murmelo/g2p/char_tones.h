#pragma once
// The tone of each character's default reading, for rules that ask only whether a character
// has a reading and whether it is a third tone.

#include <array>
#include <cstdint>

#include "murmelo/g2p/embedded.h"

namespace scrivly::murmelo {

struct CharTone {
  bool has_reading = false;
  bool third = false;  // the reading ends in "3"
};

// The tones of char_reading, those of the reading table's flat range in a table of their own.
class CharTones {
 public:
  // The tones of the built-in readings, made on the first call.
  static const CharTones& built_in();

  CharTone of(char32_t cp) const {
    return from_bits(cp >= kReadingFlatFirst && cp < kReadingFlatEnd ? flat_[cp - kReadingFlatFirst] : bits_of(cp));
  }

 private:
  static constexpr std::uint8_t kHasReading = 1;
  static constexpr std::uint8_t kThird = 2;

  CharTones();
  static std::uint8_t bits_of(char32_t cp);
  static CharTone from_bits(std::uint8_t bits) { return {(bits & kHasReading) != 0, (bits & kThird) != 0}; }

  std::array<std::uint8_t, kReadingFlatEnd - kReadingFlatFirst> flat_{};
};

}  // namespace scrivly::murmelo
