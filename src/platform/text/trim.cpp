/*
 * Trims Unicode white space from either end of UTF-8 text by decoding one character at a time,
 * forwards from the start or backwards from the end. Invalid bytes are never white space, so
 * trimming stops at them. The results are views into the caller's text and must not outlive it.
 */
#include "platform/text/trim.h"

#include <cstddef>
#include <cstdint>

namespace scrivly::text {

// Takes code points, not bytes: 0x85 and 0xa0 are two bytes long in UTF-8.
bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0d) || c == 0x20 || c == 0x85 || c == 0xa0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200a) || c == 0x2028 || c == 0x2029 || c == 0x202f || c == 0x205f ||
         c == 0x3000;
}

namespace {

// The code point that starts at `pos` and its length; invalid bytes count as one non-space unit.
std::size_t decode_at(std::string_view s, std::size_t pos, char32_t& out) {
  const auto b0 = static_cast<unsigned char>(s[pos]);
  std::size_t len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xe ? 3 : (b0 >> 3) == 0x1e ? 4 : 0;
  if (len == 0 || pos + len > s.size()) {
    out = 0xfffd;
    return 1;
  }
  char32_t c = len == 1 ? b0 : len == 2 ? (b0 & 0x1f) : len == 3 ? (b0 & 0x0f) : (b0 & 0x07);
  for (std::size_t i = 1; i < len; ++i) {
    const auto b = static_cast<unsigned char>(s[pos + i]);
    if ((b & 0xc0) != 0x80) {
      out = 0xfffd;
      return 1;
    }
    // Each continuation byte adds six bits: E3 80 80 goes 0x3, 0xC0, 0x3000.
    c = (c << 6) | (b & 0x3f);
  }
  out = c;
  return len;
}

// Start of the code point that ends just before `end` (end > 0).
std::size_t start_before(std::string_view s, std::size_t end) {
  std::size_t pos = end - 1;
  std::size_t steps = 0;
  // Three steps back are enough, as a character has at most three continuation bytes.
  while (pos > 0 && steps < 3 && (static_cast<unsigned char>(s[pos]) & 0xc0) == 0x80) {
    --pos;
    ++steps;
  }
  return pos;
}

}  // namespace

std::string_view trim_white_space_start(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    char32_t c;
    const std::size_t len = decode_at(text, begin, c);
    if (!is_white_space(c)) break;
    begin += len;
  }
  return text.substr(begin);
}

std::string_view trim_white_space_end(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0) {
    const std::size_t start = start_before(text, end);
    char32_t c;
    const std::size_t len = decode_at(text, start, c);
    // The decoded character must end exactly at `end`. For 20 80 the search steps back to the
    // space, whose length is 1, not 2; without this test the stray 80 would be trimmed with it.
    if (start + len != end || !is_white_space(c)) break;
    end = start;
  }
  return text.substr(0, end);
}

std::string_view trim_white_space(std::string_view text) { return trim_white_space_end(trim_white_space_start(text)); }

}  // namespace scrivly::text
