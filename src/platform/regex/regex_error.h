#pragma once
// The error of the regular-expression layer: a pattern that does not compile, or a replacement
// whose output would be too large.

#include <cstdint>
#include <string>

namespace scrivly::regex {

enum class RegexErrorKind : std::uint8_t {
  Syntax,       // the pattern is malformed or uses something this engine cannot express
  CompiledTooBig,  // the compiled program exceeds the engine's memory budget
  OutputTooLarge,  // a replacement would produce more than kMaxReplacementOutput bytes
};

class RegexError {
 public:
  RegexError(RegexErrorKind kind, std::string message) : kind_(kind), message_(std::move(message)) {}

  RegexErrorKind kind() const { return kind_; }
  // The detail alone, e.g. "missing ): (a".
  const std::string& message() const { return message_; }

  // "regex parse error: missing ): (a", "compiled regex is too big: ...",
  // "replacement output exceeds 33554432 bytes".
  std::string display() const;
  // Syntax("missing ): (a"), CompiledTooBig("..."), OutputTooLarge(33554432).
  std::string debug() const;

  friend bool operator==(const RegexError&, const RegexError&) = default;

 private:
  RegexErrorKind kind_;
  std::string message_;
};

}  // namespace scrivly::regex
