/*
 * Both actions build a complete new theme and pass it through one helper that saves and then
 * publishes it.
 */
#include "theme/theme_actions.h"

#include "theme/theme_file.h"

namespace scrivly {

namespace {

void save_and_apply(ui::State<ThemeConfig>& theme_state, ThemeConfig theme) {
  (void)save_theme_config(theme);
  // Moved only here, because the save above still reads it.
  theme_state.set(std::move(theme));
}

}  // namespace

void change_theme_color(ui::State<ThemeConfig> theme_state, Color ThemeColors::*slot, Color color) {
  // Starts from the current theme, so the other five colours stay.
  ThemeConfig changed = theme_state.read([&](const ThemeConfig& theme) { return with_color(theme, slot, color); });
  save_and_apply(theme_state, std::move(changed));
}

void reset_theme(ui::State<ThemeConfig> theme_state, ui::State<bool> show_reset_confirm) {
  save_and_apply(theme_state, default_theme());
  show_reset_confirm.set(false);
}

}  // namespace scrivly
