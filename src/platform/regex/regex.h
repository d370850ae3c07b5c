#pragma once
// Regular expressions over UTF-8 text, on RE2 (linear time, so patterns from outside are safe).
//
// Syntax accepted on top of RE2's own:
//   (?<name>...)        named group (RE2 spells it (?P<name>...))
//   \d \s \w \D \S \W   Unicode classes: decimal digits (Nd); White_Space; letters, marks, Nd,
//                       Nl, connector punctuation and joiners; and their complements (also
//                       inside [...])
//   \uXXXX \u{X...} \UXXXXXXXX   code points
//   \b \B               Unicode word boundaries (same word set as \w). RE2 has no look-around,
//                       so a boundary is accepted only where it can be decided exactly: between
//                       two neighbours whose word-ness is fixed (a literal character, \w \d \W
//                       \s, repeated at least once), or as the very first / very last item of a
//                       pattern without a top-level "|", next to such a neighbour. Anywhere
//                       else compile() fails with a clear message.
// Refused with a Syntax error: backreferences (\1, \k<name>, (?P=name)) and look-around.
// Matching is leftmost-first: alternatives are tried left to right, lazy repetitions match as
// little as they can, "." does not match "\n". All offsets are byte offsets into the text.

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/result.h"
#include "platform/regex/regex_error.h"

namespace scrivly::regex {

// A replacement may not make its output grow past this many bytes.
inline constexpr std::size_t kMaxReplacementOutput = std::size_t{32} << 20;

struct Span {
  std::size_t start = 0;
  std::size_t end = 0;
  std::size_t size() const { return end - start; }
  bool empty() const { return start == end; }
  friend bool operator==(const Span&, const Span&) = default;
};

class CompiledPattern;  // internal

// The groups of one match. Group 0 is the whole match. Views point into the searched text.
class Captures {
 public:
  Captures(std::string_view text, std::vector<std::optional<Span>> groups,
           std::shared_ptr<const CompiledPattern> pattern);

  Span span() const { return *groups_[0]; }
  std::size_t start() const { return span().start; }
  std::size_t end() const { return span().end; }
  std::string_view text() const { return get(0).value(); }

  // Number of groups including group 0.
  std::size_t size() const { return groups_.size(); }
  // The text of group i; nullopt when the group does not exist or took no part in the match.
  std::optional<std::string_view> get(std::size_t i) const;
  std::optional<std::string_view> name(std::string_view group_name) const;
  std::optional<Span> span_of(std::size_t i) const;

  // Appends the replacement template with "$1", "${1}", "$name", "${name}" and "$$" expanded.
  // "$1a" names the group "1a"; write "${1}a". A missing group gives empty text.
  void expand(std::string_view replacement, std::string& out) const;

 private:
  std::string_view text_;
  std::vector<std::optional<Span>> groups_;
  std::shared_ptr<const CompiledPattern> pattern_;
};

class Regex;

// Successive non-overlapping matches, left to right. An empty match that starts where the previous
// match ended is skipped. The text and the regex must outlive the iterator.
class CaptureIter {
 public:
  CaptureIter(const Regex& regex, std::string_view text) : regex_(&regex), text_(text) {}
  std::optional<Captures> next();
  // The next match's span only (faster: the groups are not extracted).
  std::optional<Span> next_span();

 private:
  // Moves past `match`; false when it is to be skipped.
  bool accept(Span match);

  const Regex* regex_;
  std::string_view text_;
  std::size_t position_ = 0;
  std::optional<std::size_t> last_end_;
  bool done_ = false;
};

// A compiled pattern. Cheap to copy (the compiled program is shared and immutable), safe to use
// from several threads at once.
class Regex {
 public:
  static Result<Regex, RegexError> compile(std::string_view pattern);

  // The pattern as given to compile().
  const std::string& pattern() const;

  bool is_match(std::string_view text) const;
  // The first match that starts at or after `from` (a byte offset on a character boundary; text
  // before it still counts as context for ^ and \b). nullopt when there is none or from > size.
  std::optional<Span> find(std::string_view text, std::size_t from = 0) const;
  std::optional<Captures> captures(std::string_view text, std::size_t from = 0) const;
  CaptureIter captures_iter(std::string_view text) const { return CaptureIter(*this, text); }
  // All matches as CaptureIter gives them.
  std::vector<Span> find_all(std::string_view text) const;

  // Number of capture groups including group 0.
  std::size_t group_count() const;
  std::optional<std::size_t> group_index(std::string_view name) const;

  // Every match replaced by the expanded template (see Captures::expand); fails with
  // OutputTooLarge when the output would grow past kMaxReplacementOutput.
  Result<std::string, RegexError> replace_all(std::string_view text, std::string_view replacement) const;
  // At most `limit` matches replaced; 0 replaces all.
  Result<std::string, RegexError> replace_n(std::string_view text, std::string_view replacement,
                                            std::size_t limit) const;

 private:
  explicit Regex(std::shared_ptr<const CompiledPattern> compiled) : compiled_(std::move(compiled)) {}
  std::shared_ptr<const CompiledPattern> compiled_;
};

// The text with a backslash before each of # $ & ( ) * + - . ? [ \ ] ^ { | } ~, so that it
// matches itself literally.
std::string escape(std::string_view text);

}  // namespace scrivly::regex
