#pragma once
// The error of a JSONPath text that does not parse.

#include <cstddef>
#include <string>

namespace scrivly::jsonpath {

class JsonPathError {
 public:
  JsonPathError(std::string message, std::size_t position) : message_(std::move(message)), position_(position) {}

  // The fault alone, e.g. "expected ']'".
  const std::string& message() const { return message_; }
  // Byte offset in the path text where the fault was found.
  std::size_t position() const { return position_; }

  // "JSONPath parse error at position 5: expected ']'"
  std::string display() const;
  // ParseError { message: "expected ']'", position: 5 }
  std::string debug() const;

  friend bool operator==(const JsonPathError&, const JsonPathError&) = default;

 private:
  std::string message_;
  std::size_t position_;
};

}  // namespace scrivly::jsonpath
