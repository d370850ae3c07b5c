/*
 * Condenses default readings to two bits each, computed once for the flat range so that lookups
 * there touch no strings.
 */
#include "murmelo/g2p/char_tones.h"

#include <string_view>

#include "murmelo/g2p/readings.h"

namespace scrivly::murmelo {

const CharTones& CharTones::built_in() {
  static const CharTones tones;
  return tones;
}

CharTones::CharTones() {
  for (char32_t cp = kReadingFlatFirst; cp < kReadingFlatEnd; ++cp) flat_[cp - kReadingFlatFirst] = bits_of(cp);
}

std::uint8_t CharTones::bits_of(char32_t cp) {
  const std::string_view reading = char_reading(cp);
  if (reading.empty()) return 0;
  // "ling2" gives 1; a reading ending in '3' gives 1 | 2 = 3.
  return reading.back() == '3' ? kHasReading | kThird : kHasReading;
}

}  // namespace scrivly::murmelo
