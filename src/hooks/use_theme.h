#pragma once
// The theme a component draws with: the current value of the application's theme state, or the
// default theme where no theme state is provided (the start-up screen, component tests).

#include "platform/ui/hooks.h"
#include "platform/ui/state.h"
#include "theme/theme_config.h"

namespace scrivly {

using ThemeState = ui::State<ThemeConfig>;

inline ThemeConfig use_theme(ui::Hooks& hooks) {
  if (const ThemeState* theme = hooks.use_optional_context<ThemeState>()) return theme->get();
  return default_theme();
}

}  // namespace scrivly
