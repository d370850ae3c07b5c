#pragma once
// Strict decimal integer reading: an optional sign, then ASCII digits only, with the kind of
// failure when the text is empty, holds another character or does not fit.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/result.h"

namespace scrivly::text {

enum class IntErrorKind : std::uint8_t { Empty, InvalidDigit, PosOverflow, NegOverflow };

struct IntParseError {
  IntErrorKind kind = IntErrorKind::Empty;

  // "cannot parse integer from empty string", "invalid digit found in string",
  // "number too large to fit in target type", "number too small to fit in target type"
  std::string display() const;
  // ParseIntError { kind: Empty }
  std::string debug() const;
  friend bool operator==(const IntParseError&, const IntParseError&) = default;
};

// Unsigned 64-bit; an optional leading "+".
Result<std::uint64_t, IntParseError> parse_u64(std::string_view text);

// Signed 64-bit; an optional leading "+" or "-".
Result<std::int64_t, IntParseError> parse_i64(std::string_view text);

// value + 1, or PosOverflow when it does not fit.
Result<std::uint64_t, IntParseError> checked_increment(std::uint64_t value);
Result<std::int64_t, IntParseError> checked_increment(std::int64_t value);

}  // namespace scrivly::text
