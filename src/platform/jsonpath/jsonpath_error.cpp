/*
 * Renders a path error in two forms from the same message and offset, a sentence and a struct-like
 * text with the message quoted.
 */
#include "platform/jsonpath/jsonpath_error.h"

#include "platform/base/debug_text.h"

namespace scrivly::jsonpath {

std::string JsonPathError::display() const {
  return "JSONPath parse error at position " + std::to_string(position_) + ": " + message_;
}

std::string JsonPathError::debug() const {
  return "ParseError { message: " + debug_quote(message_) + ", position: " + std::to_string(position_) + " }";
}

}  // namespace scrivly::jsonpath
