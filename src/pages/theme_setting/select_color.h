#pragma once
// SelectColor: the colour picker of the theme page, a dialog over the dimmed page with a text
// input (a colour typed by name, "#RRGGBB" or palette index) above a list of sixteen named
// colours. A choice from either goes through a one-colour channel to a forwarding task that
// calls `on_select`, so the caller's work runs outside the key handling; a choice made while an
// earlier one still waits is dropped.
//
// Not typing: j/k or the arrows move in the list, Enter chooses, s starts typing. Typing: the
// text is checked after every key ("Failed to parse Colors" when it is no colour), Enter applies
// a colour, Esc empties the input and stops typing.

#include <array>
#include <optional>
#include <string>

#include "components/search_input/search_input.h"
#include "platform/ui/ui.h"
#include "platform/widgets/color.h"

namespace scrivly {

// The colours of the list, in order ("Cyan" is not among them; it can be typed).
const std::array<widgets::Color, 16>& picker_palette();

// The check of the input: a colour string is accepted with an empty message.
Validation validate_color_input(const std::string& text);

struct SelectColorProps {
  ui::Handler<void(widgets::Color)> on_select{};
  widgets::Color color = widgets::Color::Reset;  // the slot's current colour
  bool open = false;
};

ui::Element SelectColor(ui::Hooks& hooks, SelectColorProps props);

}  // namespace scrivly
