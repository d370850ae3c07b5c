#pragma once
// Trimming of Unicode white space (U+3000, the ideographic space, included) from UTF-8 text.

#include <string_view>

namespace scrivly::text {

std::string_view trim_white_space(std::string_view text);
// Without leading, or without trailing, white space only.
std::string_view trim_white_space_start(std::string_view text);
std::string_view trim_white_space_end(std::string_view text);

// Whether `c` has the Unicode White_Space property.
bool is_white_space(char32_t c);

}  // namespace scrivly::text
