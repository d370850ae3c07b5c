/*
 * Turns a BookSourceError into text by visiting its payload, either as the bare message or wrapped
 * in the variant's name.
 */
#include "ruvesta/error/book_source_error.h"

#include "platform/base/debug_text.h"
#include "platform/base/overloaded.h"

namespace scrivly::ruvesta {

const char* book_source_error_kind_name(BookSourceErrorKind kind) {
  switch (kind) {
    case BookSourceErrorKind::Json: return "Json";
    case BookSourceErrorKind::Http: return "Http";
    case BookSourceErrorKind::Regex: return "Regex";
    case BookSourceErrorKind::JsonPath: return "JsonPath";
    case BookSourceErrorKind::IO: return "IO";
    case BookSourceErrorKind::ParseError: return "ParseError";
    case BookSourceErrorKind::OtherError: return "OtherError";
    case BookSourceErrorKind::Warning: return "Warning";
  }
  // Reached only by a value outside the enumeration; the switch has no default, so a compiler can
  // warn about an enumerator left out.
  return "";
}

std::string BookSourceError::display() const {
  // The message types have no display() of their own; their exact lambdas win over the generic
  // one, which serves the other payloads.
  return std::visit(Overloaded{
                        [](const OtherMessage& m) { return m.message; },
                        [](const WarningMessage& m) { return m.message; },
                        [](const auto& fault) -> std::string { return fault.display(); },
                    },
                    payload_);
}

std::string BookSourceError::debug() const {
  // The two message types differ here: other("a b") ends as OtherError(a b), while the text of a
  // warning is quoted.
  std::string payload_debug = std::visit(Overloaded{
                                             [](const OtherMessage& m) { return m.message; },
                                             [](const WarningMessage& m) { return debug_quote(m.message); },
                                             [](const auto& fault) -> std::string { return fault.debug(); },
                                         },
                                         payload_);
  // kind() is the payload's index, so the name is right only while the enumeration and Payload
  // keep the same order.
  return debug_variant(book_source_error_kind_name(kind()), payload_debug);
}

}  // namespace scrivly::ruvesta
