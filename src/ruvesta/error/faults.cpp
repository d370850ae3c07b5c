#include "ruvesta/error/faults.h"

#include <utility>

#include "platform/base/debug_text.h"

namespace scrivly::ruvesta {

FacilityFault FacilityFault::from_text(std::string text) {
  std::string quoted = debug_quote(text);
  return FacilityFault{std::move(text), std::move(quoted)};
}

std::string IntParseError::display() const {
  switch (kind) {
    case IntErrorKind::Empty: return "cannot parse integer from empty string";
    case IntErrorKind::InvalidDigit: return "invalid digit found in string";
    case IntErrorKind::PosOverflow: return "number too large to fit in target type";
    case IntErrorKind::NegOverflow: return "number too small to fit in target type";
  }
  return {};
}

std::string IntParseError::debug() const {
  const char* name = "Empty";
  switch (kind) {
    case IntErrorKind::Empty: name = "Empty"; break;
    case IntErrorKind::InvalidDigit: name = "InvalidDigit"; break;
    case IntErrorKind::PosOverflow: name = "PosOverflow"; break;
    case IntErrorKind::NegOverflow: name = "NegOverflow"; break;
  }
  return std::string("ParseIntError { kind: ") + name + " }";
}

}  // namespace scrivly::ruvesta
