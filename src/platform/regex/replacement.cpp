// "$" group references in replacement templates.

#include "platform/regex/compiled_pattern.h"
#include "platform/regex/regex.h"

namespace scrivly::regex {
namespace {

// ASCII only, so in "$né" the reference ends after "n".
bool is_name_char(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// A reference that is all digits names a group by number, anything else by name.
std::optional<std::string_view> group_text(const Captures& captures, std::string_view ref) {
  bool numeric = !ref.empty() && ref.find_first_not_of("0123456789") == std::string_view::npos;
  if (!numeric) return captures.name(ref);
  // Nine digits at most also keep the sum below from overflowing, as 999999999 fits in 32 bits.
  if (ref.size() > 9) return std::nullopt;  // no pattern has that many groups
  std::size_t index = 0;
  for (char c : ref) index = index * 10 + static_cast<std::size_t>(c - '0');
  return captures.get(index);
}

}  // namespace

// Everything before i has been dealt with at the top of each round. With group 1 as "ab", "$1-$$"
// gives "ab-$".
void Captures::expand(std::string_view replacement, std::string& out) const {
  std::size_t i = 0;
  while (i < replacement.size()) {
    std::size_t dollar = replacement.find('$', i);
    if (dollar == std::string_view::npos) {
      out.append(replacement.substr(i));
      return;
    }
    out.append(replacement.substr(i, dollar - i));
    std::size_t after = dollar + 1;
    // Tested before any reference is read, so "$$1" gives "$1" and not a "$" with group 1 after
    // it.
    if (after < replacement.size() && replacement[after] == '$') {
      out.push_back('$');
      i = after + 1;
      continue;
    }
    std::string_view ref;
    std::size_t next = after;
    if (after < replacement.size() && replacement[after] == '{') {
      // Without a closing brace next stays at after, so the "$" is written as it is and the "{"
      // follows as plain text.
      std::size_t close = replacement.find('}', after + 1);
      if (close != std::string_view::npos) {
        ref = replacement.substr(after + 1, close - after - 1);
        next = close + 1;
      }
    } else {
      while (next < replacement.size() && is_name_char(replacement[next])) ++next;
      ref = replacement.substr(after, next - after);
    }
    if (next == after) {  // no reference: a plain "$"
      out.push_back('$');
      i = after;
      continue;
    }
    // An unknown group, or one that took no part, adds nothing, but the reference itself is still
    // dropped from the output.
    if (auto text = group_text(*this, ref)) out.append(*text);
    i = next;
  }
}

}  // namespace scrivly::regex
