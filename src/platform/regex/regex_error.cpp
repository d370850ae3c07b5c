/*
 * Renders a RegexError as a sentence with display() and as a variant with its payload with
 * debug(), both chosen by the error's kind.
 */
#include "platform/regex/regex_error.h"

#include "platform/base/debug_text.h"

namespace scrivly::regex {
namespace {

const char* kind_name(RegexErrorKind kind) {
  switch (kind) {
    case RegexErrorKind::Syntax: return "Syntax";
    case RegexErrorKind::CompiledTooBig: return "CompiledTooBig";
    case RegexErrorKind::OutputTooLarge: return "OutputTooLarge";
  }
  // Reached only for a value outside the enumerators.
  return "Syntax";
}

}  // namespace

std::string RegexError::display() const {
  switch (kind_) {
    case RegexErrorKind::Syntax: return "regex parse error: " + message_;
    case RegexErrorKind::CompiledTooBig: return "compiled regex is too big: " + message_;
    case RegexErrorKind::OutputTooLarge: return "replacement output exceeds " + message_ + " bytes";
  }
  return message_;
}

std::string RegexError::debug() const {
  // The message here is a byte count in digits and goes in unquoted; the other kinds carry free
  // text.
  if (kind_ == RegexErrorKind::OutputTooLarge) return debug_variant(kind_name(kind_), message_);
  return debug_variant(kind_name(kind_), debug_quote(message_));
}

}  // namespace scrivly::regex
