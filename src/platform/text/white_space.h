#pragma once
// Unicode White_Space (tab to carriage return, space, U+0085, U+00A0, U+1680, U+2000 to U+200A,
// U+2028, U+2029, U+202F, U+205F, U+3000) and trimming it from UTF-8 text.

#include <string_view>

namespace scrivly::text {

bool is_white_space(char32_t c);

// Without leading and trailing white space.
std::string_view trim_white_space(std::string_view text);
// Without leading white space.
std::string_view trim_white_space_start(std::string_view text);
// Without trailing white space.
std::string_view trim_white_space_end(std::string_view text);

}  // namespace scrivly::text
