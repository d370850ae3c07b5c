#include "platform/text/display_text.h"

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
  for (std::size_t i = 0; i < s.size(); ++i)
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
