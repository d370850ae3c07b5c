#pragma once
// Structural ("debug") text forms shared by every error type: quoted strings with escapes,
// optional values and tuple-like variants.

#include <optional>
#include <string>
#include <string_view>

namespace scrivly {

// "text" with quote, backslash and control characters escaped (\", \\, \n, \r, \t, \0, \u{1b}).
std::string debug_quote(std::string_view text);

// Name(payload)
std::string debug_variant(std::string_view name, std::string_view payload);

// Some(payload) or None.
std::string debug_optional(const std::optional<std::string>& payload_debug);

}  // namespace scrivly
