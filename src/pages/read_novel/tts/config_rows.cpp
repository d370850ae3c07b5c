/*
 * Describes each settings row as a constant of texts and plain functions, and lets one routine
 * draw and operate whichever row it is given. A key press writes the shared read-aloud settings
 * through the row's function, and rendering reads the value back from there, so the rows hold no
 * state of their own. The help rows come from the same key table as the handlers.
 */
#include "pages/read_novel/tts/config_rows.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "app_base/states/app_states.h"
#include "cache/tts_config.h"
#include "hooks/use_keys.h"
#include "pages/read_novel/tts/setting_panel.h"

namespace scrivly {

namespace {

using Kind = term::KeyCode::Kind;

// One row's parameters: its label, how the value is shown, and what Left and Right store.
struct ConfigRow {
  const char* label;
  // Plain function pointers suffice because the rows' lambdas capture nothing; a row can then be a
  // constant and be copied cheaply into key handlers.
  std::string (*value_text)(const TTSConfig&);
  void (*decrease)(TTSConfig&);
  void (*increase)(TTSConfig&);
  KeyShortcut decrease_help;  // empty description: not listed
  KeyShortcut increase_help;
};

// The handlers hold their own copies of the row and the settings handle, since they run after this
// call has returned.
KeyTable config_row_keys(const ConfigRow& row, TtsConfigState config) {
  return KeyTable()
      .on({Key::named(Kind::Left), Key::ch('h')}, row.decrease_help.description, row.decrease_help.key,
          [config, row]() mutable { config.write(row.decrease); })
      .on({Key::named(Kind::Right), Key::ch('l')}, row.increase_help.description, row.increase_help.key,
          [config, row]() mutable { config.write(row.increase); });
}

ui::Element config_row(ui::Hooks& hooks, const ConfigRow& row, bool is_active) {
  TtsConfigState config = hooks.use_context<TtsConfigState>();
  // The keys are tied to is_active, because all the rows answer to the same Left and Right.
  use_keys(hooks, is_active, config_row_keys(row, config));
  std::string value = config.read(row.value_text);
  widgets::Line line(std::vector<widgets::Span>{widgets::Span(row.label), widgets::Span(std::move(value))});
  return ui::component<SettingPanel>(
      {.children = ui::elements(ui::text({.text = widgets::Text(std::move(line))})), .is_active = is_active});
}

// 0.1 has no exact float form, so repeated steps would drift; each step therefore goes through
// on_tenths.
constexpr float kTenth = 0.1f;

// Speed stays within 0.5 to 2.0: from 1.9 Right gives 2.0, and another Right computes 2.1, which
// is cut back to 2.0.
const ConfigRow kSpeedRow{
    "播放速度:", [](const TTSConfig& c) { return shortest_decimal(c.speed) + "x"; },
    [](TTSConfig& c) { c.speed = on_tenths(std::max(c.speed - kTenth, 0.5f)); },
    [](TTSConfig& c) { c.speed = on_tenths(std::min(c.speed + kTenth, 2.0f)); },
    {"减小速度/音量", "← / H"}, {"增大速度/音量", "→ / L"}};

// Volume stays within 0.0 to 10.0. Its help texts equal the speed row's, which lets the help list
// them once.
const ConfigRow kVolumeRow{
    "音量:", [](const TTSConfig& c) { return shortest_decimal(c.volume) + "x"; },
    [](TTSConfig& c) { c.volume = on_tenths(std::max(c.volume - kTenth, 0.0f)); },
    [](TTSConfig& c) { c.volume = on_tenths(std::min(c.volume + kTenth, 10.0f)); },
    {"减小速度/音量", "← / H"}, {"增大速度/音量", "→ / L"}};

// Left stores false and Right stores true, so repeating a key changes nothing. One help entry
// names both keys, hence the empty second one.
const ConfigRow kAutoPlayRow{"自动播放:",
                             [](const TTSConfig& c) { return std::string(c.auto_play ? "true" : "false"); },
                             [](TTSConfig& c) { c.auto_play = false; }, [](TTSConfig& c) { c.auto_play = true; },
                             {"切换自动播放", "← / →"}, {}};

}  // namespace

// For example 1.26 becomes 12.6, rounds to 13 and returns as 1.3.
float on_tenths(float value) { return std::round(value * 10.0f) / 10.0f; }

std::string shortest_decimal(float value) {
  char text[32];
  // to_chars writes no terminating null, so the string is built up to the returned end; 32
  // characters hold the shortest form of any float.
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

// An empty settings handle is enough here: the tables are built for their help rows and no handler
// is run.
KeyShortcutInfo config_rows_shortcuts() {
  // The speed and volume rows share their rows.
  return config_row_keys(kSpeedRow, {}).shortcuts().then(config_row_keys(kAutoPlayRow, {}).shortcuts());
}

ui::Element SpeedSetting(ui::Hooks& hooks, ConfigRowProps props) { return config_row(hooks, kSpeedRow, props.is_active); }
ui::Element VolumeSetting(ui::Hooks& hooks, ConfigRowProps props) {
  return config_row(hooks, kVolumeRow, props.is_active);
}
ui::Element AutoPlaySetting(ui::Hooks& hooks, ConfigRowProps props) {
  return config_row(hooks, kAutoPlayRow, props.is_active);
}

}  // namespace scrivly
