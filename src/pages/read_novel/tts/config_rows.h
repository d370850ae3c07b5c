#pragma once
// The speed, volume and auto-play rows of the read-aloud settings: a label and the value side by
// side; Left/'h' and Right/'l' change the value in the application's read-aloud settings.

#include <string>

#include "hooks/key_shortcut_info.h"
#include "platform/ui/ui.h"

namespace scrivly {

struct ConfigRowProps {
  bool is_active = false;
};

// `value` brought to one decimal place (halves away from zero); each step is bounded first.
float on_tenths(float value);
// The shortest decimal form that reads back as the same float: 1 for 1.0, 1.5, 0.5.
std::string shortest_decimal(float value);

// The help rows of the rows' keys: the speed and volume rows' (the same), then the auto-play row's.
KeyShortcutInfo config_rows_shortcuts();

ui::Element SpeedSetting(ui::Hooks& hooks, ConfigRowProps props);
ui::Element VolumeSetting(ui::Hooks& hooks, ConfigRowProps props);
ui::Element AutoPlaySetting(ui::Hooks& hooks, ConfigRowProps props);

}  // namespace scrivly
