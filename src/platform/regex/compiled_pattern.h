#pragma once
// The compiled form behind Regex: one or two RE2 programs and the bookkeeping of the hidden
// groups that emulate edge word boundaries.

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <re2/re2.h>

#include "platform/base/result.h"
#include "platform/regex/regex.h"
#include "platform/regex/regex_error.h"

namespace scrivly::regex {

class CompiledPattern {
 public:
  static Result<std::shared_ptr<const CompiledPattern>, RegexError> compile(std::string_view pattern);

  const std::string& source() const { return source_; }
  std::size_t group_count() const { return user_groups_ + 1; }
  std::optional<std::size_t> group_index(std::string_view name) const;

  bool is_match(std::string_view text) const;
  // The first match starting at or after `from`; its groups (group 0 first) when found.
  std::optional<std::vector<std::optional<Span>>> search(std::string_view text, std::size_t from,
                                                         bool want_groups) const;

 private:
  CompiledPattern() = default;

  std::string source_;
  std::unique_ptr<RE2> program_;        // for searches that may start at the text's beginning
  std::unique_ptr<RE2> later_program_;  // for searches from a later offset; null when the same
  bool leading_group_ = false;
  bool trailing_group_ = false;
  std::size_t user_groups_ = 0;
  int program_groups_ = 0;
  std::map<std::string, std::size_t, std::less<>> names_;
};

}  // namespace scrivly::regex
