#pragma once
// Bounds the nesting depth of HTML text before it reaches the tree builder, whose work per tag
// grows with the depth of open elements.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace scrivly::html {

// Scans the tags of `html` (skipping comments, raw text and attribute values) and tracks the
// elements they keep open. When that depth would pass `max_depth`, returns a copy of `html`
// without the start tags that open elements beyond it and without their end tags, so their
// content lands in the deepest kept element. Returns nullopt when nothing needs dropping.
// Elements whose end tag may be left out (p, li, td, ...) and void elements are not counted,
// so ordinary pages that never close them are never changed.
std::optional<std::string> flatten_deep_nesting(std::string_view html, std::size_t max_depth);

}  // namespace scrivly::html
