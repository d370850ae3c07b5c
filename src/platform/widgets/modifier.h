#pragma once
// A set of text modifiers (16 bits). The nine named bits, in order: BOLD, DIM, ITALIC, UNDERLINED,
// SLOW_BLINK, RAPID_BLINK, REVERSED, HIDDEN, CROSSED_OUT; other bits are kept as they are.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace scrivly::widgets {

struct Modifier {
  std::uint16_t bits = 0;

  static const Modifier NONE, BOLD, DIM, ITALIC, UNDERLINED, SLOW_BLINK, RAPID_BLINK, REVERSED, HIDDEN,
      CROSSED_OUT;

  constexpr bool empty() const { return bits == 0; }
  constexpr bool contains(Modifier other) const { return (bits & other.bits) == other.bits; }
  constexpr Modifier& insert(Modifier other) { bits |= other.bits; return *this; }
  constexpr Modifier& remove(Modifier other) { bits &= static_cast<std::uint16_t>(~other.bits); return *this; }

  friend constexpr Modifier operator|(Modifier a, Modifier b) { return Modifier{static_cast<std::uint16_t>(a.bits | b.bits)}; }
  friend constexpr Modifier operator&(Modifier a, Modifier b) { return Modifier{static_cast<std::uint16_t>(a.bits & b.bits)}; }
  friend constexpr Modifier operator-(Modifier a, Modifier b) { return Modifier{static_cast<std::uint16_t>(a.bits & ~b.bits)}; }
  constexpr Modifier operator~() const { return Modifier{static_cast<std::uint16_t>(~bits)}; }
  friend constexpr bool operator==(Modifier, Modifier) = default;
};

inline constexpr Modifier Modifier::NONE{0};
inline constexpr Modifier Modifier::BOLD{1};
inline constexpr Modifier Modifier::DIM{2};
inline constexpr Modifier Modifier::ITALIC{4};
inline constexpr Modifier Modifier::UNDERLINED{8};
inline constexpr Modifier Modifier::SLOW_BLINK{16};
inline constexpr Modifier Modifier::RAPID_BLINK{32};
inline constexpr Modifier Modifier::REVERSED{64};
inline constexpr Modifier Modifier::HIDDEN{128};
inline constexpr Modifier Modifier::CROSSED_OUT{256};

// Names of the members in bit order joined by " | ", then "0x" and the other bits in lower-case
// hex; the empty set is "".
std::string to_string(Modifier modifier);

// Blank or empty text is the empty set; otherwise parts split at '|', each trimmed, each an exact
// upper-case name or "0x" with hex digits fitting 16 bits. nullopt for any other part.
std::optional<Modifier> parse_modifier(std::string_view text);

}  // namespace scrivly::widgets
