/*
 * Draws the start page and turns its keys into navigation. The selection and the help flag live in
 * a HomeKeyState, whose handles are shared by the key tables and the drawn elements. Home builds
 * the menu's key table once per draw, registers it with use_keys and passes the resulting
 * descriptions to the help panel, so keys and help come from one source. Enter casts the selected
 * index to a HomeEntry, and open_home_entry chooses the route.
 */
#include "app/home/home.h"

#include <algorithm>
#include <vector>

#include "app_base/dialogs/shortcut_info.h"
#include "app_base/navigation/navigation.h"
#include "app_base/navigation/paths.h"
#include "app_base/states/app_states.h"
#include "cache/history.h"
#include "components/center/center.h"
#include "platform/widgets/big_text.h"

namespace scrivly {

using widgets::Alignment;

const char* home_entry_label(HomeEntry entry) {
  switch (entry) {
    case HomeEntry::LocalNovel: return "本地小说";
    case HomeEntry::NetworkNovel: return "网络小说";
    case HomeEntry::History: return "历史记录";
    case HomeEntry::ThemeSetting: return "主题设置";
  }
  return "";
}

void open_home_entry(ui::RouterHandle router, HomeEntry entry, const std::optional<std::filesystem::path>& local_path) {
  switch (entry) {
    case HomeEntry::LocalNovel:
      // With a recorded folder the file selection gets it as route state; without one the route is
      // pushed bare.
      if (local_path) {
        navigate_with_path(router, paths::kSelectFile, local_path->string());
      } else {
        router.push(paths::kSelectFile);
      }
      return;
    case HomeEntry::NetworkNovel: router.push(paths::kBookSource); return;
    case HomeEntry::History: router.push(paths::kSelectHistory); return;
    case HomeEntry::ThemeSetting: router.push(paths::kThemeSetting); return;
  }
}

// The actions capture copies of the state handles and the router, so the table can outlive this
// call. The same table serves handle_home_key and the registration in Home.
KeyTable home_menu_keys(HomeKeyState state, ui::RouterHandle router, std::optional<std::filesystem::path> local_path) {
  using Kind = term::KeyCode::Kind;
  ui::State<widgets::ListState> menu = state.menu;
  // Down stops at the last entry here too (the list also clamps when drawn), so keys that arrive
  // together before a redraw move as far as the same keys one by one.
  return KeyTable()
      .on({Key::ch('j'), Key::named(Kind::Down)}, "选择下一个", "J / ▼",
          [menu]() mutable {
            // With four entries, 2 goes to 3 and 3 stays at min(4, 3) = 3. With nothing selected,
            // Down picks entry 0.
            menu.write([](widgets::ListState& s) { s.selected = s.selected ? std::min(*s.selected + 1, kHomeEntryCount - 1) : 0; });
          })
      .on({Key::ch('k'), Key::named(Kind::Up)}, "选择上一个", "K / ▲",
          [menu]() mutable {
            // The test for more than 0 covers two cases: an empty selection is not dereferenced,
            // and index 0 does not wrap around, as the type is unsigned.
            menu.write([](widgets::ListState& s) { s.selected = s.selected.value_or(0) > 0 ? *s.selected - 1 : 0; });
          })
      .on({Key::named(Kind::Enter)}, "确认选择", "Enter", [menu, router, local_path = std::move(local_path)] {
        // The range check keeps the cast within the enum; with no selection Enter does nothing.
        std::optional<std::size_t> selected = menu.get().selected;
        if (selected && *selected < kHomeEntryCount) open_home_entry(router, static_cast<HomeEntry>(*selected), local_path);
      });
}

void handle_home_key(const term::Event& event, HomeKeyState& state, const ui::RouterHandle& router,
                     const std::optional<std::filesystem::path>& local_path) {
  // The menu is served before the help toggle, so an event is judged by the help state from before
  // it.
  if (!state.show_help.get()) home_menu_keys(state, router, local_path).dispatch(event);
  help_toggle_keys(state.show_help).dispatch(event);
}

namespace {

ui::Element logo(const ThemeConfig& theme) {
  widgets::BigText big({widgets::Line("Scrivly")});
  big.alignment(Alignment::Center).style(theme.logo);
  return ui::widget(std::move(big), {.width = ui::percent(100), .height = ui::cells(5)});
}

ui::Element title(const ThemeConfig& theme) {
  return ui::text({.text = widgets::Text(widgets::Line(kHomeTitle)),
                   .alignment = Alignment::Center,
                   .wrap = widgets::Wrap{.trim = true},
                   .style = theme.basic.text,
                   .layout = {.width = ui::percent(100), .height = ui::cells(2)}});
}

// The list clamps the selection to the last entry while drawing; the clamped state is kept.
ui::Element menu(const ThemeConfig& theme, ui::State<widgets::ListState> selection) {
  std::vector<widgets::ListItem> items;
  // Relies on the enumerators running from 0 without gaps. A new entry needs kHomeEntryCount, the
  // label, the case in open_home_entry and the four-row height below changed together.
  for (std::size_t i = 0; i < kHomeEntryCount; ++i)
    items.emplace_back(widgets::Line(home_entry_label(static_cast<HomeEntry>(i))).aligned(Alignment::Center));
  widgets::List list = widgets::List(std::move(items)).style(theme.basic.text).highlight_style(theme.selected);
  return ui::stateful_widget(std::move(list), std::move(selection), {.width = ui::percent(100), .height = ui::cells(4)});
}

}  // namespace

ui::Element Home(ui::Hooks& hooks) {
  HomeKeyState state{hooks.use_state(widgets::ListState{.selected = 0, .offset = 0}), hooks.use_state(false)};
  const ThemeConfig theme = use_theme(hooks);
  // Empty both when no history is loaded and when the history has no folder recorded.
  std::optional<std::filesystem::path> local_path = hooks.use_context<HistoryState>().read(
      [](const std::optional<History>& history) { return history ? history->local_path : std::nullopt; });
  ui::RouterHandle router = hooks.use_router();
  ui::State<bool> show_help = state.show_help;
  // The condition is a function, so it reads the current help flag whenever it is called, not the
  // value at the time of drawing.
  KeyShortcutInfo help =
      use_keys(hooks, [show_help] { return !show_help.get(); }, home_menu_keys(state, router, local_path));
  // Registered as active at all times, since the same key must also close the help while the
  // menu's keys are off.
  use_keys(hooks, true, help_toggle_keys(show_help));

  return ui::component<Center>(
      {.width = ui::percent(100),
       .height = ui::percent(100),
       .children = ui::elements(logo(theme), title(theme), menu(theme, state.menu),
                                ui::component<ShortcutInfo>({.key_shortcut_info = std::move(help),
                                                             .open = state.show_help.get()}))});
}

}  // namespace scrivly
