#pragma once
// Cutting a text at every occurrence of a separator.

#include <string_view>
#include <vector>

namespace scrivly::ruvesta {

// The pieces between the separators, empty ones included; a text without the separator is one
// piece. The views point into `text`.
std::vector<std::string_view> split_all(std::string_view text, std::string_view separator);

}  // namespace scrivly::ruvesta
