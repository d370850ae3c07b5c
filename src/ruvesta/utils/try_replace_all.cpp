/*
 * Builds the size error outside the template, as a regex error that carries the limit.
 */
#include "ruvesta/utils/try_replace_all.h"

#include "ruvesta/error/platform/platform_errors.h"

namespace scrivly::ruvesta {

BookSourceError replacement_too_large() {
  return from_regex_error(
      regex::RegexError(regex::RegexErrorKind::OutputTooLarge, std::to_string(regex::kMaxReplacementOutput)));
}

}  // namespace scrivly::ruvesta
