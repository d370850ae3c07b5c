#pragma once
// Writes generated C++ sources that hold tables as string literals (quick to compile even at
// tens of megabytes) and constant objects viewing them.

#include <string>
#include <string_view>

namespace scrivly::tools {

// `bytes` as a C++ string literal, split over lines of a few dozen bytes.
std::string string_literal(std::string_view bytes);

// A hexadecimal floating literal that gives back exactly `value` (which must be finite).
std::string double_literal(double value);

// "constexpr char NAME[] = ...;" for `bytes`, and the expression that views it.
std::string byte_array(const std::string& name, std::string_view bytes);
std::string view_of(const std::string& name);

// Writes `code` to `path`; false when it cannot.
bool write_source(const std::string& path, const std::string& code);

}  // namespace scrivly::tools
