#pragma once
// The two ways the theme pages change the theme: one colour replaced, or everything reset. Each
// saves "theme.json" first (a failed save is ignored: the new theme is still used) and then
// stores the theme, which redraws every component that reads it.

#include "platform/ui/state.h"
#include "theme/theme_config.h"

namespace scrivly {

// Replaces the colour in `slot` by `color` and derives every style again from the six colours,
// styles edited by hand in "theme.json" included.
void change_theme_color(ui::State<ThemeConfig> theme_state, Color ThemeColors::*slot, Color color);

// Puts back the default theme and closes the reset confirmation.
void reset_theme(ui::State<ThemeConfig> theme_state, ui::State<bool> show_reset_confirm);

}  // namespace scrivly
