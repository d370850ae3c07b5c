#include "app/home/home.h"

#include <algorithm>
#include <vector>

#include "app/dialogs/shortcut_info.h"
#include "app/navigation/navigation.h"
#include "app/navigation/paths.h"
#include "app/states/app_states.h"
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

void handle_home_key(const term::Event& event, HomeKeyState& state, const ui::RouterHandle& router,
                     const std::optional<std::filesystem::path>& local_path) {
  const term::KeyEvent* key = term::as_key(event);
  if (!key || !key->is_press()) return;
  const bool toggle_help = key->is_char('i') || key->is_char('I');
  if (state.show_help.get()) {
    if (toggle_help) state.show_help.set(false);
    return;
  }
  if (toggle_help) {
    state.show_help.set(true);
  } else if (key->is(term::KeyCode::Kind::Enter)) {
    std::optional<std::size_t> selected = state.menu.get().selected;
    if (selected && *selected < kHomeEntryCount) open_home_entry(router, static_cast<HomeEntry>(*selected), local_path);
  } else if (key->is(term::KeyCode::Kind::Up) || key->is_char('k')) {
    state.menu.write([](widgets::ListState& s) { s.selected = s.selected.value_or(0) > 0 ? *s.selected - 1 : 0; });
  } else if (key->is(term::KeyCode::Kind::Down) || key->is_char('j')) {
    // Stops at the last entry here too (the list also clamps when drawn), so keys that arrive
    // together before a redraw move as far as the same keys one by one.
    state.menu.write([](widgets::ListState& s) {
      s.selected = s.selected ? std::min(*s.selected + 1, kHomeEntryCount - 1) : 0;
    });
  }
}

namespace {

const KeyShortcutInfo& home_shortcuts() {
  static const KeyShortcutInfo pairs{{"选择下一个", "J / ▼"}, {"选择上一个", "K / ▲"}, {"确认选择", "Enter"}};
  return pairs;
}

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
  for (std::size_t i = 0; i < kHomeEntryCount; ++i)
    items.emplace_back(widgets::Line(home_entry_label(static_cast<HomeEntry>(i))).aligned(Alignment::Center));
  widgets::List list = widgets::List(std::move(items)).style(theme.basic.text).highlight_style(theme.selected);
  return ui::stateful_widget(std::move(list), std::move(selection), {.width = ui::percent(100), .height = ui::cells(4)});
}

}  // namespace

ui::Element Home(ui::Hooks& hooks) {
  HomeKeyState state{hooks.use_state(widgets::ListState{.selected = 0, .offset = 0}), hooks.use_state(false)};
  const ThemeConfig theme = use_theme(hooks);
  std::optional<std::filesystem::path> local_path = hooks.use_context<HistoryState>().read(
      [](const std::optional<History>& history) { return history ? history->local_path : std::nullopt; });
  ui::RouterHandle router = hooks.use_router();
  hooks.use_events([state, router, local_path](const term::Event& event) mutable {
    handle_home_key(event, state, router, local_path);
  });

  return ui::component<Center>(
      {.width = ui::percent(100),
       .height = ui::percent(100),
       .children = ui::elements(logo(theme), title(theme), menu(theme, state.menu),
                                ui::component<ShortcutInfo>({.key_shortcut_info = home_shortcuts(),
                                                             .open = state.show_help.get()}))});
}

}  // namespace scrivly
