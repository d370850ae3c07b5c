#pragma once
// Strict decimal integer reading: an optional sign, then ASCII digits only.

#include <cstdint>
#include <string_view>

#include "platform/base/result.h"
#include "ruvesta/error/faults.h"

namespace scrivly::ruvesta {

// Unsigned 64-bit; an optional leading "+".
Result<std::uint64_t, IntParseError> parse_u64(std::string_view text);

// Signed 64-bit; an optional leading "+" or "-".
Result<std::int64_t, IntParseError> parse_i64(std::string_view text);

// value + 1, or PosOverflow when it does not fit.
Result<std::uint64_t, IntParseError> checked_increment(std::uint64_t value);
Result<std::int64_t, IntParseError> checked_increment(std::int64_t value);

}  // namespace scrivly::ruvesta
