/*
 * Reads decimal integers strictly and reports why a text was refused. The two parsers handle empty
 * text and the sign, then share one digit loop that checks every step for overflow. The increment
 * functions report overflow through the same error type.
 */
#include "platform/text/integer.h"

#include <limits>

namespace scrivly::text {

std::string IntParseError::display() const {
  switch (kind) {
    case IntErrorKind::Empty: return "cannot parse integer from empty string";
    case IntErrorKind::InvalidDigit: return "invalid digit found in string";
    case IntErrorKind::PosOverflow: return "number too large to fit in target type";
    case IntErrorKind::NegOverflow: return "number too small to fit in target type";
  }
  // Reached only if `kind` holds a value outside the enumerators.
  return {};
}

std::string IntParseError::debug() const {
  const char* name = "Empty";
  switch (kind) {
    case IntErrorKind::Empty: name = "Empty"; break;
    case IntErrorKind::InvalidDigit: name = "InvalidDigit"; break;
    case IntErrorKind::PosOverflow: name = "PosOverflow"; break;
    case IntErrorKind::NegOverflow: name = "NegOverflow"; break;
  }
  return std::string("ParseIntError { kind: ") + name + " }";
}

namespace {

// Reads `digits` (no sign) left to right towards the sign's direction; the first non-digit or
// the first step out of the type's range ends the reading.
template <class T>
Result<T, IntParseError> accumulate(std::string_view digits, bool negative) {
  // Only a sign was given: "+" is an invalid digit, while a text empty from the start is reported
  // as Empty by the callers.
  if (digits.empty()) return err(IntParseError{IntErrorKind::InvalidDigit});
  T value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return err(IntParseError{IntErrorKind::InvalidDigit});
    const T digit = static_cast<T>(c - '0');
    T scaled;
    // Negative numbers are built downwards, so "-12" goes 0, -1, -12 and the lowest int64 is
    // reachable although its magnitude does not fit. For uint64, 18446744073709551616 scales to
    // ...610, which fits, and adding 6 then overflows. Reading stops there, so a bad character
    // further on does not change the error.
    if (__builtin_mul_overflow(value, T{10}, &scaled) ||
        (negative ? __builtin_sub_overflow(scaled, digit, &value) : __builtin_add_overflow(scaled, digit, &value))) {
      return err(IntParseError{negative ? IntErrorKind::NegOverflow : IntErrorKind::PosOverflow});
    }
  }
  return value;
}

}  // namespace

Result<std::uint64_t, IntParseError> parse_u64(std::string_view text) {
  if (text.empty()) return err(IntParseError{IntErrorKind::Empty});
  // A "-" is left in place and fails as an invalid digit, even in "-0".
  if (text.front() == '+') text.remove_prefix(1);
  return accumulate<std::uint64_t>(text, false);
}

Result<std::int64_t, IntParseError> parse_i64(std::string_view text) {
  if (text.empty()) return err(IntParseError{IntErrorKind::Empty});
  bool negative = false;
  if (text.front() == '+' || text.front() == '-') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  return accumulate<std::int64_t>(text, negative);
}

Result<std::uint64_t, IntParseError> checked_increment(std::uint64_t value) {
  // Compared before adding, since an unsigned sum would wrap to 0 and a signed one would be
  // undefined.
  if (value == std::numeric_limits<std::uint64_t>::max()) return err(IntParseError{IntErrorKind::PosOverflow});
  return value + 1;
}

Result<std::int64_t, IntParseError> checked_increment(std::int64_t value) {
  if (value == std::numeric_limits<std::int64_t>::max()) return err(IntParseError{IntErrorKind::PosOverflow});
  return value + 1;
}

}  // namespace scrivly::text
