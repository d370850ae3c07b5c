#pragma once
// UTF-8 validity of a byte string (no overlong forms, no surrogates, nothing above U+10FFFF).

#include <string_view>

namespace scrivly::json {

bool is_valid_utf8(std::string_view bytes);

}  // namespace scrivly::json
