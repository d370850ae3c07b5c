#pragma once
// Finds a byte string inside a larger one.

#include <cstddef>
#include <string_view>

namespace scrivly {

// The offset of the first `pattern` in the n bytes at data, or std::string_view::npos.
std::size_t search_bytes(const char* data, std::size_t n, std::string_view pattern);

}  // namespace scrivly
