#pragma once
// The payloads that BookSourceError carries: what each failing facility tells about its fault,
// kept as the display and debug texts need it.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/text/integer.h"

namespace scrivly::ruvesta {

// An error of a facility that words its own display and debug texts (HTTP client, regex engine,
// JSONPath engine).
struct FacilityFault {
  std::string text;
  std::string debug_text;  // the facility's structural form

  // A fault known only by its text; its debug form is the text in double quotes.
  static FacilityFault from_text(std::string text);
  const std::string& display() const { return text; }
  const std::string& debug() const { return debug_text; }
};

struct HttpFault : FacilityFault {};
struct RegexFault : FacilityFault {};
struct JsonPathFault : FacilityFault {};

// Why a decimal integer could not be read (shared with the other layers).
using IntErrorKind = text::IntErrorKind;
using IntParseError = text::IntParseError;

// A message of the engine's own.
struct OtherMessage {
  std::string message;
};

// A warning message.
struct WarningMessage {
  std::string message;
};

}  // namespace scrivly::ruvesta
