/*
 * Builds the settings dialog and ties the two downloads to the loading of the speech engine. The
 * downloaders are looked up once and held in state that the rows and the load effect share, so the
 * paths checked for the load are those the download rows work on. At each render the effect
 * compares file presence and engine state with the previous render and starts a load when they
 * differ. A failed folder lookup travels the same way: it blanks the paths and is handed to both
 * download rows. One focus index decides which row gets the keys and how far the list is scrolled.
 */
#include "pages/read_novel/tts/tts_settings.h"

#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "app_base/states/app_states.h"
#include "hooks/use_keys.h"
#include "hooks/use_theme.h"
#include "pages/read_novel/tts/config_rows.h"
#include "app_base/tts_engine_load/tts_engine_load.h"
#include "pages/read_novel/tts/model_download_item.h"
#include "pages/read_novel/tts/setting_panel.h"
#include "pages/read_novel/tts/voice_select.h"
#include "platform/ui/async_hooks.h"
#include "vocalith/model/model_downloader.h"

namespace scrivly {

namespace {

using Kind = term::KeyCode::Kind;

// An empty path counts as absent, which is what a failed folder lookup produces. The error_code
// overload makes a failed query return false instead of throwing during a render.
bool file_exists(const std::filesystem::path& path) {
  std::error_code ignored;
  return !path.empty() && std::filesystem::exists(path, ignored);
}

std::filesystem::path target_of(const ui::State<ModelDownloader>& downloader) {
  return downloader.read([](const ModelDownloader& d) { return d.path(); });
}

// The engine load, restarted whenever one of its three facts changes.
void use_engine_load(ui::Hooks& hooks, const std::optional<TtsError>& folder_error,
                     const ui::State<ModelDownloader>& model, const ui::State<ModelDownloader>& voices) {
  // Reads the shared engine state from the context; the same handle goes into the load, which
  // outlives this call.
  TtsEngineState engine = hooks.use_context<TtsEngineState>();
  const std::filesystem::path model_path = folder_error ? std::filesystem::path() : target_of(model);
  const std::filesystem::path voices_path = folder_error ? std::filesystem::path() : target_of(voices);
  const bool model_present = file_exists(model_path);
  const bool voices_present = file_exists(voices_path);
  const bool engine_empty = !engine.get().engine;
  // The key is made of the three flags and not of the paths. For example, a model file that
  // appears between two renders turns model_present from false to true, which changes the hash and
  // starts a new load. The lambda holds copies of the paths, since the locals are gone when the
  // load runs.
  ui::use_async_effect(hooks, ui::hash_of(model_present, voices_present, engine_empty),
                         [model_path, voices_path, engine] { return load_tts_engine(model_path, voices_path, engine); });
}

// Up and Down move the focus between the panel's rows.
KeyTable row_focus_keys(ui::State<std::size_t> focused_row) {
  // The index is unsigned, so row 0 subtracts 0; subtracting 1 there would wrap to a huge value.
  return KeyTable()
      .on({Key::named(Kind::Up), Key::ch('k')}, "上一项", "↑ / K",
          [focused_row]() mutable { focused_row.write([](std::size_t& row) { row -= row > 0 ? 1 : 0; }); })
      .on({Key::named(Kind::Down), Key::ch('j')}, "下一项", "↓ / J", [focused_row]() mutable {
        // With six rows, row 4 passes the test (5 < 6) and becomes 5, while row 5 fails it (6 < 6)
        // and stays.
        focused_row.write([](std::size_t& row) { row += row + 1 < kTtsSettingsRowCount ? 1 : 0; });
      });
}

}  // namespace

KeyShortcutInfo tts_settings_shortcuts() {
  // Only the key descriptions are read from this table, so an empty state is enough: its handlers
  // are not run.
  return row_focus_keys({}).shortcuts().then(model_download_shortcuts()).then(config_rows_shortcuts());
}

ui::Element TTSSettings(ui::Hooks& hooks, TTSSettingsProps props) {
  const ThemeConfig theme = use_theme(hooks);
  // Kept in a ref so that the lookup is done once and its result, success or error, holds for
  // later renders.
  const auto& found = hooks.use_ref_with([] { return model_downloaders(); });
  const std::optional<TtsError> folder_error =
      found.ok() ? std::nullopt : std::optional<TtsError>(found.error());
  // Hooks are called in the same order at each render, so the state is created even after a failed
  // lookup, around a downloader with empty arguments that the rows do not get.
  ui::State<ModelDownloader> model_state =
      hooks.use_state_with([&] { return found.ok() ? found->model : ModelDownloader({}, {}); });
  ui::State<ModelDownloader> voices_state =
      hooks.use_state_with([&] { return found.ok() ? found->voices : ModelDownloader({}, {}); });
  ui::State<std::size_t> focused_row = hooks.use_state(std::size_t{0});

  use_engine_load(hooks, folder_error, model_state, voices_state);

  use_keys(hooks, props.open && props.is_active, row_focus_keys(focused_row));

  const std::size_t focused = focused_row.get();
  // At most one row is active, and none is while the panel lacks the keyboard.
  auto active = [&](std::size_t row) { return props.is_active && focused == row; };
  // Goes to the download rows in place of the real state when there is a folder error.
  const ui::State<ModelDownloader> no_downloader;
  std::vector<ui::Element> rows = ui::elements(
      ui::component<ModelDownloadItem>({.title = "检查点模型",
                                        .downloader = folder_error ? no_downloader : model_state,
                                        .folder_error = folder_error,
                                        .is_active = active(0)}),
      ui::component<ModelDownloadItem>({.title = "语音数据",
                                        .downloader = folder_error ? no_downloader : voices_state,
                                        .folder_error = folder_error,
                                        .is_active = active(1)}),
      ui::component<VoiceSelect>({.is_active = active(2)}), ui::component<SpeedSetting>({.is_active = active(3)}),
      ui::component<VolumeSetting>({.is_active = active(4)}),
      ui::component<AutoPlaySetting>({.is_active = active(5)}));

  // Puts the focused row at the top of the view: row 4 gives 4 * 3 = 12 cells. This counts on each
  // row above being kSettingRowHeight high, so a taller row would need another sum here.
  const auto scroll_y = static_cast<std::uint16_t>(focused * kSettingRowHeight);
  ui::Element content = ui::border(
      {.border_style = theme.basic.border.without_modifier(widgets::Modifier::DIM),
       .top_title = widgets::Line("听书设置"),
       .layout = {.width = ui::percent(100), .height = ui::percent(100)},
       .children = ui::elements(ui::scroll_view({.layout = {.width = ui::percent(100), .height = ui::percent(100)},
                                                 .scroll_y = scroll_y,
                                                 .children = std::move(rows)}))});
  return ui::modal({.open = props.open,
                    .width = ui::percent(80),
                    .height = ui::percent(80),
                    .margin = ui::Edges::all(1),
                    .style = widgets::Style{}.with_modifier(widgets::Modifier::DIM),
                    .children = ui::elements(std::move(content))});
}

}  // namespace scrivly
