#pragma once
// Helpers of the novel tests: printing a chapter, UTF-16 fixture bytes.

#include <ostream>
#include <string>
#include <string_view>

#include "cache/local_novel_cache.h"

namespace scrivly {

inline void PrintTo(const LocalChapter& chapter, std::ostream* out) {
  *out << "[\"" << chapter.title << "\", " << chapter.start << "]";
}

namespace testing {

// The UTF-16 bytes of `text` in either byte order.
inline std::string utf16_bytes(std::u16string_view text, bool big_endian) {
  std::string bytes;
  for (char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    bytes += big_endian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

}  // namespace testing
}  // namespace scrivly
