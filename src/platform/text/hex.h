#pragma once
// Reading hexadecimal digits.

namespace scrivly::text {

// The value of the hex digit `c` (0-9, a-f, A-F), or -1 when `c` is not one.
constexpr int hex_digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr bool is_hex_digit(char c) { return hex_digit_value(c) >= 0; }

}  // namespace scrivly::text
