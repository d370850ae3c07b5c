#pragma once
// The "html" value: a fragment's markup with block tags turned into line breaks, comments
// removed and the common entities decoded.

#include <string>
#include <string_view>

namespace scrivly::ruvesta {

// `serialized` is the fragment's wrapper element serialized whole.
std::string clean_up_html(std::string_view serialized);

// Every occurrence of `from` replaced by `to`, in one left-to-right pass.
std::string replace_literal(std::string_view text, std::string_view from, std::string_view to);

}  // namespace scrivly::ruvesta
