#include "platform/text/display_text.h"

#include <cstdint>
#include <cstring>

namespace scrivly::text {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the control character at s[i] (1 for C0, 2 for a C1 in UTF-8), or 0.
std::size_t control_length(std::string_view s, std::size_t i) {
  const auto byte = static_cast<unsigned char>(s[i]);
  if (byte < 0x20) return byte == '\n' ? 0 : 1;
  if (byte == 0xC2 && i + 1 < s.size()) {
    const auto next = static_cast<unsigned char>(s[i + 1]);
    if (next >= 0x80 && next <= 0x9F) return 2;
  }
  return 0;
}

}  // namespace

bool needs_sanitizing(std::string_view s) {
  // Eight bytes at a time: only a word holding a byte below 0x20 or a C2 (a C1's lead) is
  // looked at byte by byte.
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
  std::size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, s.data() + i, 8);
    const std::uint64_t below_space = (word - kOnes * 0x20) & ~word;
    const std::uint64_t c2 = word ^ (kOnes * 0xC2);
    const std::uint64_t is_c2 = (c2 - kOnes) & ~c2;
    if (((below_space | is_c2) & kHigh) == 0) continue;
    for (std::size_t k = i; k < i + 8; ++k)
      if (control_length(s, k) > 0) return true;
  }
  for (; i < s.size(); ++i)
    if (control_length(s, i) > 0) return true;
  return false;
}

std::string sanitize_for_display(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = control_length(s, i);
    if (n == 0) {
      out.push_back(s[i++]);
      continue;
    }
    out.append(s[i] == '\t' ? kTabReplacement : kReplacement);
    i += n;
  }
  return out;
}

void sanitize_for_display_in_place(std::string& s) {
  if (needs_sanitizing(s)) s = sanitize_for_display(s);
}

}  // namespace scrivly::text
