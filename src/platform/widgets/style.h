#pragma once
// How text is drawn, applied over what lies beneath it: a colour that is set wins, an absent one
// keeps the colour beneath; add_modifier switches modifiers on, sub_modifier switches them off.

#include <optional>

#include "platform/widgets/color.h"
#include "platform/widgets/modifier.h"

namespace scrivly::widgets {

struct Style {
  std::optional<Color> fg;
  std::optional<Color> bg;
  std::optional<Color> underline_color;
  Modifier add_modifier;
  Modifier sub_modifier;

  constexpr Style with_fg(Color c) const { Style s = *this; s.fg = c; return s; }
  constexpr Style with_bg(Color c) const { Style s = *this; s.bg = c; return s; }
  constexpr Style with_underline_color(Color c) const { Style s = *this; s.underline_color = c; return s; }
  // Switches `m` on (and no longer off).
  constexpr Style with_modifier(Modifier m) const {
    Style s = *this;
    s.add_modifier.insert(m);
    s.sub_modifier.remove(m);
    return s;
  }
  // Switches `m` off (and no longer on).
  constexpr Style without_modifier(Modifier m) const {
    Style s = *this;
    s.sub_modifier.insert(m);
    s.add_modifier.remove(m);
    return s;
  }

  // This style with `other` applied over it.
  constexpr Style patch(const Style& other) const {
    Style s = *this;
    if (other.fg) s.fg = other.fg;
    if (other.bg) s.bg = other.bg;
    if (other.underline_color) s.underline_color = other.underline_color;
    s.add_modifier = (s.add_modifier - other.sub_modifier) | other.add_modifier;
    s.sub_modifier = (s.sub_modifier - other.add_modifier) | other.sub_modifier;
    return s;
  }

  friend constexpr bool operator==(const Style&, const Style&) = default;
};

}  // namespace scrivly::widgets
