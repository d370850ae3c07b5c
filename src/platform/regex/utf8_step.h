#pragma once
// Stepping over UTF-8 characters by byte offset.

#include <cstddef>
#include <string_view>

namespace scrivly::regex {

// The byte length of the character that starts at `at` (1 for a stray byte or at the end).
std::size_t char_length_at(std::string_view text, std::size_t at);
// The start of the character that ends at `at` (at > 0).
std::size_t previous_char_start(std::string_view text, std::size_t at);
// Decodes the character at `at`; a malformed sequence gives U+FFFD.
char32_t decode_at(std::string_view text, std::size_t at);

}  // namespace scrivly::regex
