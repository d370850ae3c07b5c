#pragma once
// Reads a double from text in the C locale, whatever the process's locale.

#include <optional>
#include <string_view>

namespace scrivly {

// The value of the whole text ("-12.5e3", "inf", "nan" and the like; no leading space, plus sign
// or hexadecimal form), or nullopt when the text is not such a number or lies beyond the range of
// a double (its magnitude rounds to infinity or to zero).
std::optional<double> parse_double(std::string_view text);

namespace detail {
// The form for standard libraries without std::from_chars for double: strtod in the C locale.
std::optional<double> parse_double_with_strtod(std::string_view text);
}  // namespace detail

}  // namespace scrivly
