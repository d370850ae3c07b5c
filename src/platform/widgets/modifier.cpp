/*
 * Converts a modifier set to text and back. Both directions share one name table, and bits beyond
 * it travel as a single hex number, so parsing what to_string wrote gives the same bits again.
 */
#include "platform/widgets/modifier.h"

#include <array>

namespace scrivly::widgets {
namespace {

// The index is the bit number, so the order must match the header's constants: REVERSED at index 6
// is 1 << 6 = 64.
constexpr std::array<std::string_view, 9> kNames = {
    "BOLD", "DIM", "ITALIC", "UNDERLINED", "SLOW_BLINK", "RAPID_BLINK", "REVERSED", "HIDDEN", "CROSSED_OUT",
};
// Nine names give (1 << 9) - 1 = 0x1ff.
constexpr std::uint16_t kNamedBits = (1u << kNames.size()) - 1;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
  return s;
}

std::optional<std::uint16_t> parse_part(std::string_view part) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (part == kNames[i]) return static_cast<std::uint16_t>(1u << i);
  }
  // The length test demands at least one digit after the prefix.
  if (part.size() < 3 || part.substr(0, 2) != "0x") return std::nullopt;
  unsigned value = 0;
  for (char c : part.substr(2)) {
    int digit = (c >= '0' && c <= '9') ? c - '0'
                : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                         : -1;
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<unsigned>(digit);
    // Checked after each digit, so value stays at or below 0xfffff before it is rejected and
    // cannot overflow, however long the text is.
    if (value > 0xffff) return std::nullopt;
  }
  return static_cast<std::uint16_t>(value);
}

}  // namespace

std::string to_string(Modifier modifier) {
  std::string out;
  auto separate = [&] {
    if (!out.empty()) out.append(" | ");
  };
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (modifier.bits & (1u << i)) {
      separate();
      out.append(kNames[i]);
    }
  }
  unsigned rest = modifier.bits & static_cast<std::uint16_t>(~kNamedBits);
  if (rest != 0) {
    separate();
    static constexpr char kHex[] = "0123456789abcdef";
    char digits[4];
    int n = 0;
    // Digits come out lowest first and are appended in reverse: 0x200 is stored as 0, 0, 2. Four
    // slots are enough for 16 bits.
    while (rest != 0) {
      digits[n++] = kHex[rest & 0xf];
      rest >>= 4;
    }
    out.append("0x");
    while (n > 0) out.push_back(digits[--n]);
  }
  return out;
}

std::optional<Modifier> parse_modifier(std::string_view text) {
  Modifier result;
  // Only wholly blank text is the empty set; a blank part beside a bar, as in "BOLD |", fails in
  // parse_part.
  if (trim(text).empty()) return result;
  while (true) {
    std::size_t bar = text.find('|');
    auto bits = parse_part(trim(text.substr(0, bar)));
    if (!bits) return std::nullopt;
    result.bits |= *bits;
    if (bar == std::string_view::npos) return result;
    text.remove_prefix(bar + 1);
  }
}

}  // namespace scrivly::widgets
