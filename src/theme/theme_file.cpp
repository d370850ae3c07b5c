#include "theme/theme_file.h"

#include "cache/state_file.h"
#include "theme/theme_json.h"

namespace scrivly {

AppResult<ThemeConfig> load_theme_config() {
  SCRIVLY_TRY_ASSIGN(auto path, state_file_path(kThemeFileName));
  // A file that cannot be opened or read, or is not a theme, leaves the default theme.
  Result<std::optional<std::string>, IoError> text = read_state_text(path);
  if (!text.ok() || !*text) return default_theme();
  std::optional<ThemeConfig> theme = read_theme_config(**text);
  return theme ? std::move(*theme) : default_theme();
}

AppResult<Unit> save_theme_config(const ThemeConfig& theme) {
  SCRIVLY_TRY_ASSIGN(auto path, state_file_path(kThemeFileName));
  return write_state_text(path, theme_config_text(theme));
}

ThemeConfig with_color(const ThemeConfig& theme, Color ThemeColors::*slot, Color color) {
  ThemeColors colors = theme.colors;
  colors.*slot = color;
  return from_colors(colors);
}

}  // namespace scrivly
