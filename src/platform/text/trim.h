#pragma once
// Trimming of Unicode white space (U+3000, the ideographic space, included) from UTF-8 text.

#include <string_view>

namespace scrivly::text {

std::string_view trim_white_space(std::string_view text);

}  // namespace scrivly::text
