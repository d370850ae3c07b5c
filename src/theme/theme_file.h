#pragma once
// "theme.json" in the data directory. Nothing writes it but an explicit save: a change of colour
// or a reset of the theme.

#include "error/app_error.h"
#include "theme/theme_config.h"

namespace scrivly {

inline constexpr const char* kThemeFileName = "theme.json";

// The saved theme: the default theme when the file cannot be opened or is not a theme (the file
// is then left as it is). Fails only when the data directory cannot be found (General).
AppResult<ThemeConfig> load_theme_config();

// Writes the theme: General when there is no data directory, Io or Json when writing fails.
AppResult<Unit> save_theme_config(const ThemeConfig& theme);

// `theme` with one colour replaced and every style derived again from the six colours.
ThemeConfig with_color(const ThemeConfig& theme, Color ThemeColors::*slot, Color color);

}  // namespace scrivly
