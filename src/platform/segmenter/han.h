#pragma once
// Character classes and UTF-8 stepping shared by the segmenter's cuts, and the line and field
// reading of the built-in data texts.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace scrivly::segmenter {

// Chinese ideographs: the unified block, extension A, the compatibility block and the
// supplementary extensions.
constexpr bool is_han(char32_t c) {
  return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0x20000 && c <= 0x3134F);
}

constexpr bool is_ascii_alnum(char32_t c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Takes the text up to the next line feed (or the end) off the front of `text`.
std::string_view next_line(std::string_view& text);

// Takes the next field separated by spaces off the front of `line` (empty at its end).
std::string_view next_field(std::string_view& line);

// The Unicode White_Space property.
constexpr bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// `s` without leading and trailing White_Space.
std::string_view trim_white_space(std::string_view s);

// decode_at for what is not ASCII or a well-formed three-byte sequence.
char32_t decode_slow(std::string_view s, std::size_t pos, std::size_t& length);

// The code point at byte `pos` of `s` and its length in bytes (an invalid byte counts as one
// character of its own, U+FFFD).
inline char32_t decode_at(std::string_view s, std::size_t pos, std::size_t& length) {
  const auto b0 = static_cast<unsigned char>(s[pos]);
  if (b0 < 0x80) {
    length = 1;
    return b0;
  }
  // Most Chinese text: three bytes from U+0800 on, outside the surrogates.
  if ((b0 & 0xF0) == 0xE0 && pos + 2 < s.size()) {
    const auto b1 = static_cast<unsigned char>(s[pos + 1]);
    const auto b2 = static_cast<unsigned char>(s[pos + 2]);
    const char32_t c = ((b0 & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F);
    // Both continuation bytes at once; then no overlong form and no surrogate.
    if ((((b1 << 8) | b2) & 0xC0C0) == 0x8080 && c >= 0x800 && c - 0xD800 >= 0x800) {
      length = 3;
      return c;
    }
  }
  return decode_slow(s, pos, length);
}

// Byte offsets of the characters of `s`, followed by s.size().
void character_offsets(std::string_view s, std::vector<std::uint32_t>& offsets);

// The characters of `s` as views into it.
std::vector<std::string_view> characters(std::string_view s);

// Number of characters of `s`.
std::size_t character_count(std::string_view s);

}  // namespace scrivly::segmenter
