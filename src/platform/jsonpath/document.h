#pragma once
// Reading a JSON text into an nlohmann::json value with a nesting limit, so that later recursive
// operations on the value (copy, dump, compare) stay within the call stack.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/base/result.h"

namespace scrivly::jsonpath {

// Arrays and objects may nest this deep; one level deeper is refused.
inline constexpr std::size_t kMaxJsonDepth = 128;

struct DocumentError {
  std::string message;   // e.g. "recursion limit exceeded", "syntax error while parsing value - ..."
  std::uint64_t line = 0;    // 1-based
  std::uint64_t column = 0;  // 1-based, in bytes

  // message + " at line L column C"
  std::string display() const;
  friend bool operator==(const DocumentError&, const DocumentError&) = default;
};

// One JSON value, white space around it allowed, nothing else after it.
Result<nlohmann::json, DocumentError> parse_document(std::string_view text);

}  // namespace scrivly::jsonpath
