#pragma once
// One speakable piece of a chapter text: synthesized as one sound and highlighted while spoken.

#include <cstddef>
#include <string>

namespace scrivly {

struct TextSegment {
  std::string text;        // the piece without leading and trailing white space; never empty
  std::size_t start = 0;   // byte offset of the untrimmed piece in the chapter text
  std::size_t end = 0;     // byte offset just past the untrimmed piece

  friend bool operator==(const TextSegment&, const TextSegment&) = default;
};

}  // namespace scrivly
