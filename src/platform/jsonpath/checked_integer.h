#pragma once
// Decimal integers read with range checks, for array indexes and slice bounds.

#include <cstdint>
#include <string_view>

#include "platform/base/result.h"

namespace scrivly::jsonpath {

enum class IntegerError : std::uint8_t { Empty, InvalidDigit, TooLarge, TooSmall };

// "cannot parse integer from empty string", "invalid digit found in string",
// "number too large to fit in target type", "number too small to fit in target type".
const char* integer_error_text(IntegerError error);

// An optional "-" or "+" then ASCII digits only, into a signed 64-bit integer.
Result<std::int64_t, IntegerError> parse_int64(std::string_view text);

}  // namespace scrivly::jsonpath
