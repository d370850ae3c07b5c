/*
 * Carries out finding, iterating and replacing on top of CompiledPattern::search. Regex holds a
 * shared compiled pattern and forwards to it; CaptureIter searches again and again from position_,
 * and find_all and replace_n are loops over that iterator. Captures shares the pattern too, so
 * group names still resolve after the Regex is gone, but it merely views the text.
 */
#include "platform/regex/regex.h"

#include <algorithm>

#include "platform/regex/compiled_pattern.h"
#include "platform/regex/utf8_step.h"

namespace scrivly::regex {

Captures::Captures(std::string_view text, std::vector<std::optional<Span>> groups,
                   std::shared_ptr<const CompiledPattern> pattern)
    : text_(text), groups_(std::move(groups)), pattern_(std::move(pattern)) {}

std::optional<Span> Captures::span_of(std::size_t i) const {
  if (i >= groups_.size()) return std::nullopt;
  return groups_[i];
}

std::optional<std::string_view> Captures::get(std::size_t i) const {
  std::optional<Span> span = span_of(i);
  if (!span) return std::nullopt;
  return text_.substr(span->start, span->size());
}

// An unknown name and a group that took no part both give nullopt.
std::optional<std::string_view> Captures::name(std::string_view group_name) const {
  std::optional<std::size_t> index = pattern_->group_index(group_name);
  if (!index) return std::nullopt;
  return get(*index);
}

// position_ moves even when the match is skipped, or the caller's loop would find it again, and
// last_end_ is compared before it is overwritten. "a*" over "baac" gives 0..0 and 1..3, skips the
// empty match at 3 and gives 4..4. char_length_at must give at least 1 even at the text's end for
// the loops to finish.
bool CaptureIter::accept(Span match) {
  if (match.empty()) {
    position_ = match.end + char_length_at(text_, match.end);
    if (last_end_ == match.start) return false;  // an empty match right after the previous one
  } else {
    position_ = match.end;
  }
  last_end_ = match.end;
  return true;
}

std::optional<Captures> CaptureIter::next() {
  // "<=" lets an empty match at the very end of the text be found.
  while (!done_ && position_ <= text_.size()) {
    std::optional<Captures> found = regex_->captures(text_, position_);
    if (!found) break;
    if (accept(found->span())) return found;
  }
  done_ = true;
  return std::nullopt;
}

// Shares position_ and last_end_ with next(), so a call to either moves the other on as well.
std::optional<Span> CaptureIter::next_span() {
  while (!done_ && position_ <= text_.size()) {
    std::optional<Span> found = regex_->find(text_, position_);
    if (!found) break;
    if (accept(*found)) return found;
  }
  done_ = true;
  return std::nullopt;
}

Result<Regex, RegexError> Regex::compile(std::string_view pattern) {
  SCRIVLY_TRY_ASSIGN(std::shared_ptr<const CompiledPattern> compiled, CompiledPattern::compile(pattern));
  return Regex(std::move(compiled));
}

const std::string& Regex::pattern() const { return compiled_->source(); }
std::size_t Regex::group_count() const { return compiled_->group_count(); }
std::optional<std::size_t> Regex::group_index(std::string_view name) const { return compiled_->group_index(name); }

bool Regex::is_match(std::string_view text) const { return compiled_->is_match(text); }

// search() puts the whole match at index 0 whenever it succeeds.
std::optional<Span> Regex::find(std::string_view text, std::size_t from) const {
  auto groups = compiled_->search(text, from, false);
  if (!groups) return std::nullopt;
  return (*groups)[0];
}

std::optional<Captures> Regex::captures(std::string_view text, std::size_t from) const {
  auto groups = compiled_->search(text, from, true);
  if (!groups) return std::nullopt;
  return Captures(text, std::move(*groups), compiled_);
}

std::vector<Span> Regex::find_all(std::string_view text) const {
  std::vector<Span> spans;
  CaptureIter it = captures_iter(text);
  while (auto found = it.next_span()) spans.push_back(*found);
  return spans;
}

Result<std::string, RegexError> Regex::replace_all(std::string_view text, std::string_view replacement) const {
  return replace_n(text, replacement, 0);
}

// Invariant of the loop: out holds the finished result for the text before copied_to. The cap is
// the larger of kMaxReplacementOutput and the text's size, so a 40 MiB text may give up to 40 MiB.
Result<std::string, RegexError> Regex::replace_n(std::string_view text, std::string_view replacement,
                                                 std::size_t limit) const {
  // Shrinking or keeping the size of a large text is fine; growing past the cap is not.
  const std::size_t cap = std::max(kMaxReplacementOutput, text.size());
  auto too_large = [] {
    // The message is the limit in bare digits, which RegexError::display() and debug() build on.
    return RegexError(RegexErrorKind::OutputTooLarge, std::to_string(kMaxReplacementOutput));
  };
  std::string out;
  std::size_t copied_to = 0;
  std::size_t count = 0;
  CaptureIter it = captures_iter(text);
  // A replacement without "$" needs no groups.
  const bool literal = replacement.find('$') == std::string_view::npos;
  while (true) {
    std::optional<Captures> found;
    std::size_t start = 0;
    std::size_t end = 0;
    if (literal) {
      std::optional<Span> next = it.next_span();
      if (!next) break;
      start = next->start;
      end = next->end;
    } else {
      found = it.next();
      if (!found) break;
      start = found->span().start;
      end = found->span().end;
    }
    out.append(text.substr(copied_to, start - copied_to));
    if (literal) {
      out.append(replacement);
    } else {
      found->expand(replacement, out);
    }
    copied_to = end;
    // Checked after each replacement, so a growing output stops early and not after the last
    // match.
    if (out.size() > cap) return err(too_large());
    // count is at least 1 when compared, so a limit of 0 does not stop the loop.
    if (++count == limit) break;
  }
  // The unmatched tail can still push the output past the cap, hence the second check.
  out.append(text.substr(copied_to));
  if (out.size() > cap) return err(too_large());
  return out;
}

std::string escape(std::string_view text) {
  static constexpr std::string_view kMeta = "#$&()*+-.?[\\]^{|}~";
  std::string out;
  out.reserve(text.size());
  // Going byte by byte is sound in UTF-8, since the bytes of a multi-byte character are never
  // ASCII. "a.b" becomes "a\.b".
  for (char c : text) {
    if (kMeta.find(c) != std::string_view::npos) out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

}  // namespace scrivly::regex
