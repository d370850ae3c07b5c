#pragma once
// One speakable piece of a chapter text, as read-aloud follows it and the content pane
// highlights it.

#include <cstddef>
#include <string>

namespace scrivly {

struct TextSegment {
  std::string text;       // the piece, trimmed
  std::size_t start = 0;  // byte offsets of the untrimmed piece in the chapter text
  std::size_t end = 0;

  friend bool operator==(const TextSegment&, const TextSegment&) = default;
};

}  // namespace scrivly
