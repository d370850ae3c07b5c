#pragma once
// TTSSettings: the read-aloud settings panel of the reading page, "听书设置", a dialog over the
// dimmed page with six rows: the model and voices downloads, the voice, speed, volume and
// auto-play. Up/'k' and Down/'j' move the focus (no wrap-around); the focused row takes the
// other keys. The panel owns the two downloaders and loads the engine as soon as both files are
// present, so it stays in the page's tree while the page is shown, also while closed.

#include <cstddef>

#include "hooks/key_shortcut_info.h"
#include "platform/ui/ui.h"

namespace scrivly {

inline constexpr std::size_t kTtsSettingsRowCount = 6;

struct TTSSettingsProps {
  bool open = false;       // the page's read-aloud settings mode is on
  bool is_active = false;  // the panel holds the keyboard
};

// The help rows of the panel's keys: its rows' focus, then the download items', then the
// setting rows'.
KeyShortcutInfo tts_settings_shortcuts();

ui::Element TTSSettings(ui::Hooks& hooks, TTSSettingsProps props);

}  // namespace scrivly
