#pragma once
// Rewrites a pattern in the accepted syntax (see regex.h) into RE2's syntax.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/result.h"
#include "platform/regex/regex_error.h"

namespace scrivly::regex {

// A word boundary at the very start or end of a pattern becomes a one-character class that
// consumes the neighbouring character into a capture group of its own; the reported match
// leaves that character out again.
struct EdgeBoundary {
  std::string class_items;   // what the neighbour must be
  bool text_edge_allowed;    // whether the start / end of the text also satisfies it
};

struct Translation {
  std::string body;                      // the pattern in RE2 syntax, without edge emulation
  std::size_t leading_at = 0;            // where in body the leading emulation goes
  std::optional<EdgeBoundary> leading;
  std::optional<EdgeBoundary> trailing;  // appended to body
};

Result<Translation, RegexError> translate(std::string_view pattern);

// The RE2 pattern for a search; `text_start_possible` is false when the search starts after the
// first character, so that a leading boundary always has a character before it.
std::string assemble(const Translation& translation, bool text_start_possible);

}  // namespace scrivly::regex
