/*
 * Parses a decimal integer digit by digit, testing the range before each step because signed
 * overflow is undefined, and supplies the error texts.
 */
#include "platform/jsonpath/checked_integer.h"

#include <limits>

namespace scrivly::jsonpath {

const char* integer_error_text(IntegerError error) {
  switch (error) {
    case IntegerError::Empty: return "cannot parse integer from empty string";
    case IntegerError::InvalidDigit: return "invalid digit found in string";
    case IntegerError::TooLarge: return "number too large to fit in target type";
    case IntegerError::TooSmall: return "number too small to fit in target type";
  }
  return "invalid digit found in string";
}

Result<std::int64_t, IntegerError> parse_int64(std::string_view text) {
  if (text.empty()) return err(IntegerError::Empty);
  bool negative = text[0] == '-';
  std::string_view digits = text;
  if (text[0] == '-' || text[0] == '+') digits.remove_prefix(1);
  // A lone sign counts as a bad digit, not as empty input.
  if (digits.empty()) return err(IntegerError::InvalidDigit);
  // Accumulate towards the sign so that the most negative value fits.
  std::int64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return err(IntegerError::InvalidDigit);
    int digit = c - '0';
    if (negative) {
      // Division truncates towards zero, which makes the bound exact: with value at
      // -922337203685477580, digit 8 gives that same bound and passes, while digit 9 gives
      // -922337203685477579 and fails.
      if (value < (std::numeric_limits<std::int64_t>::min() + digit) / 10) return err(IntegerError::TooSmall);
      value = value * 10 - digit;
    } else {
      if (value > (std::numeric_limits<std::int64_t>::max() - digit) / 10) return err(IntegerError::TooLarge);
      value = value * 10 + digit;
    }
  }
  return value;
}

}  // namespace scrivly::jsonpath
