#pragma once
// What a UTF-8 lead byte promises, and a quick step over ASCII. Internal to the text layer.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace scrivly::text::detail {

// The sequence length a lead byte starts (0: not a lead byte) and the allowed range of the
// second byte.
struct Utf8Lead {
  std::size_t length;
  unsigned char second_min;
  unsigned char second_max;
};

constexpr Utf8Lead utf8_lead(unsigned char c) {
  if (c < 0x80) return {1, 0, 0};
  if (c >= 0xC2 && c <= 0xDF) return {2, 0x80, 0xBF};
  if (c == 0xE0) return {3, 0xA0, 0xBF};
  if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) return {3, 0x80, 0xBF};
  if (c == 0xED) return {3, 0x80, 0x9F};
  if (c == 0xF0) return {4, 0x90, 0xBF};
  if (c >= 0xF1 && c <= 0xF3) return {4, 0x80, 0xBF};
  if (c == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

constexpr bool is_utf8_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Whether the eight bytes at p[i] exist in p[0..n) and are all ASCII.
inline bool eight_ascii_bytes_at(const unsigned char* p, std::size_t i, std::size_t n) {
  if (i + 8 > n) return false;
  std::uint64_t word;
  std::memcpy(&word, p + i, 8);
  return (word & 0x8080808080808080ULL) == 0;
}

}  // namespace scrivly::text::detail
