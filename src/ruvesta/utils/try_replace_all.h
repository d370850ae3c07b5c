#pragma once
// try_replace_all: every match of a pattern replaced by what a fallible replacer makes of its
// capture groups; the first failure of the replacer ends the walk.

#include <string>
#include <string_view>
#include <utility>

#include "platform/regex/regex.h"
#include "ruvesta/error/book_source_error.h"

namespace scrivly::ruvesta {

// The error of a replacement whose output would exceed regex::kMaxReplacementOutput bytes.
BookSourceError replacement_too_large();

// `replacer` is called as replacer(const regex::Captures&) -> EngineResult<std::string>, for the
// matches from left to right. Text between and after the matches is copied unchanged.
template <class Replacer>
EngineResult<std::string> try_replace_all(const regex::Regex& pattern, std::string_view text, Replacer&& replacer) {
  std::string out;
  std::size_t copied = 0;
  regex::CaptureIter matches = pattern.captures_iter(text);
  while (std::optional<regex::Captures> match = matches.next()) {
    out.append(text, copied, match->start() - copied);
    EngineResult<std::string> replacement = replacer(*match);
    if (!replacement.ok()) return err(std::move(replacement).error());
    out += *replacement;
    copied = match->end();
    if (out.size() > regex::kMaxReplacementOutput) return err(replacement_too_large());
  }
  out.append(text, copied);
  if (out.size() > regex::kMaxReplacementOutput) return err(replacement_too_large());
  return out;
}

}  // namespace scrivly::ruvesta
