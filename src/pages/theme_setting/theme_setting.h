#pragma once
// ThemeSetting: the theme page ("/theme-setting"): the six base colours with their current
// values. Enter opens the colour picker for the highlighted slot; a chosen colour re-derives the
// whole theme, saves "theme.json" and shows at once on every page. d asks whether to reset the
// theme, i shows the key help; Esc closes the picker (while nothing is typed into it).

#include <array>
#include <cstdint>

#include "theme/theme_config.h"
#include "hooks/key_shortcut_info.h"
#include "platform/ui/ui.h"

namespace scrivly {

enum class ThemeColorKind : std::uint8_t { Text, Primary, Warning, Error, Success, Info };

inline constexpr std::array<ThemeColorKind, 6> kThemeColorKinds{ThemeColorKind::Text,  ThemeColorKind::Primary,
                                                                ThemeColorKind::Warning, ThemeColorKind::Error,
                                                                ThemeColorKind::Success, ThemeColorKind::Info};

// "Text Color", "Primary Color", ...
const char* theme_color_name(ThemeColorKind kind);
// The field of ThemeColors that the slot names.
Color ThemeColors::*theme_color_field(ThemeColorKind kind);

// The help rows: the list's keys, then the page's.
KeyShortcutInfo theme_setting_shortcuts();

ui::Element ThemeSetting(ui::Hooks& hooks);

}  // namespace scrivly
