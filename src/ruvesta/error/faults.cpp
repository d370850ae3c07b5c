/*
 * Builds a fault from bare text.
 */
#include "ruvesta/error/faults.h"

#include <utility>

#include "platform/base/debug_text.h"

namespace scrivly::ruvesta {

FacilityFault FacilityFault::from_text(std::string text) {
  // Quoted first, because the next line moves `text` away.
  std::string quoted = debug_quote(text);
  return FacilityFault{std::move(text), std::move(quoted)};
}

}  // namespace scrivly::ruvesta
