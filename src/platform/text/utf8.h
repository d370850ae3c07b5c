#pragma once
// UTF-8 helpers: encoding a code point, and decoding that never fails (each maximal invalid
// subsequence becomes U+FFFD).

#include <string>
#include <string_view>

namespace scrivly::text {

// Appends the UTF-8 form of `cp` (a Unicode scalar value).
void append_utf8(std::string& out, char32_t cp);

// `bytes` as valid UTF-8; invalid sequences, surrogates and overlong forms replaced by U+FFFD.
std::string decode_utf8_lossy(std::string_view bytes);

// Whether all of `bytes` is valid UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

// Length of the valid UTF-8 sequence at the start of `bytes`, or 0 when it does not start with one.
std::size_t utf8_sequence_length(std::string_view bytes);

}  // namespace scrivly::text
