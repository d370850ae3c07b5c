/*
 * Finds character boundaries in UTF-8 text and decodes single characters, tolerating malformed
 * input. char_length_at() does the checking and the other two build on it, so stepping forwards,
 * stepping backwards and decoding agree on where a character ends.
 */
#include "platform/regex/utf8_step.h"

namespace scrivly::regex {
namespace {

bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

std::size_t expected_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

}  // namespace

std::size_t char_length_at(std::string_view text, std::size_t at) {
  if (at >= text.size()) return 1;
  std::size_t length = expected_length(static_cast<unsigned char>(text[at]));
  // Must precede the loop, which would otherwise read past the end of a truncated character.
  if (at + length > text.size()) return 1;
  for (std::size_t i = 1; i < length; ++i) {
    if (!is_continuation(static_cast<unsigned char>(text[at + i]))) return 1;
  }
  return length;
}

std::size_t previous_char_start(std::string_view text, std::size_t at) {
  std::size_t start = at - 1;
  while (start > 0 && at - start < 4 && is_continuation(static_cast<unsigned char>(text[start]))) --start;
  // The lead found must account for exactly the bytes up to `at`; otherwise the last byte stands
  // alone. For 'a' followed by a stray 0x80, at = 2 gives 1, not 0.
  return char_length_at(text, start) == at - start ? start : at - 1;
}

char32_t decode_at(std::string_view text, std::size_t at) {
  std::size_t length = char_length_at(text, at);
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  if (at >= text.size()) return 0xFFFD;
  switch (length) {
    case 2: return (char32_t{byte(0)} & 0x1F) << 6 | (byte(1) & 0x3F);
    // E2 82 AC gives 0x2000 | 0x80 | 0x2C = 0x20AC.
    case 3: return (char32_t{byte(0)} & 0x0F) << 12 | (char32_t{byte(1)} & 0x3F) << 6 | (byte(2) & 0x3F);
    case 4:
      return (char32_t{byte(0)} & 0x07) << 18 | (char32_t{byte(1)} & 0x3F) << 12 | (char32_t{byte(2)} & 0x3F) << 6 |
             (byte(3) & 0x3F);
    default: return byte(0) < 0x80 ? char32_t{byte(0)} : char32_t{0xFFFD};
  }
}

}  // namespace scrivly::regex
