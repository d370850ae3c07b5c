#include "murmelo/g2p/char_tones.h"

#include <array>
#include <string_view>

#include "murmelo/g2p/embedded.h"
#include "murmelo/g2p/readings.h"

namespace scrivly::murmelo {
namespace {

constexpr std::uint8_t kHasReading = 1;
constexpr std::uint8_t kThird = 2;

std::uint8_t tone_bits(char32_t cp) {
  const std::string_view reading = char_reading(cp);
  if (reading.empty()) return 0;
  return reading.back() == '3' ? kHasReading | kThird : kHasReading;
}

using FlatTones = std::array<std::uint8_t, kReadingFlatEnd - kReadingFlatFirst>;

const FlatTones& flat_tones() {
  static const FlatTones tones = [] {
    FlatTones t{};
    for (char32_t cp = kReadingFlatFirst; cp < kReadingFlatEnd; ++cp) t[cp - kReadingFlatFirst] = tone_bits(cp);
    return t;
  }();
  return tones;
}

}  // namespace

CharTone char_tone(char32_t cp) {
  const std::uint8_t bits =
      cp >= kReadingFlatFirst && cp < kReadingFlatEnd ? flat_tones()[cp - kReadingFlatFirst] : tone_bits(cp);
  return {(bits & kHasReading) != 0, (bits & kThird) != 0};
}

}  // namespace scrivly::murmelo
