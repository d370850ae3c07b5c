#include "pages/network_novel/book_source_manager.h"

#include "app_base/dialogs/shortcut_info.h"
#include "app_base/states/app_states.h"
#include "cache/book_source_cache.h"
#include "hooks/use_keys.h"
#include "pages/network_novel/import_book_source.h"
#include "pages/network_novel/select_book_source.h"

namespace scrivly {

KeyShortcutInfo book_source_manager_shortcuts(bool select_mode) {
  if (select_mode)
    return {{"切换导入书源模式", "Tab"}, {"删除书源", "D"}, {"上下移动", "J / K / ↑ / ↓"}, {"选择书源", "Enter"}};
  return {{"切换仅选择模式", "Tab"},
          {"输入书源地址", "S"},
          {"选择/取消条目", "空格"},
          {"确认导入/选择", "Enter"},
          {"上下移动", "J / K / ↑ / ↓"}};
}

namespace {

// The modes' views are keyed apart, so a switch mounts the new mode's views afresh.
constexpr std::uint64_t kSelectModeKey = 1;
constexpr std::uint64_t kImportModeKey = 2;

}  // namespace

ui::Element BookSourceManager(ui::Hooks& hooks) {
  BookSourceCacheState cache = hooks.use_context<BookSourceCacheState>();
  ui::State<bool> select_mode = hooks.use_state_with([&] {
    return cache.read([](const std::optional<BookSourceCache>& c) { return c && !c->book_sources.empty(); });
  });
  ui::State<bool> show_help = hooks.use_state(false);
  use_keys(hooks, true,
           KeyTable()
               .on({Key::ch('i'), Key::ch('I')}, [show_help]() mutable { show_help.set(!show_help.get()); })
               .on({Key::named(term::KeyCode::Kind::Tab)},
                   [select_mode]() mutable { select_mode.set(!select_mode.get()); }));

  const bool selecting = select_mode.get();
  const bool help = show_help.get();
  std::vector<ui::Element> children;
  if (selecting) {
    children.push_back(ui::component<SelectBookSource>({.is_active = !help}).with_key(kSelectModeKey));
  } else {
    children.push_back(ui::component<ImportBookSource>({.is_active = !help}).with_key(kImportModeKey));
    children.push_back(ui::component<SelectBookSource>({.is_active = false}).with_key(kImportModeKey));
  }
  children.push_back(
      ui::component<ShortcutInfo>({.key_shortcut_info = book_source_manager_shortcuts(selecting), .open = help}));
  return ui::view({.width = ui::percent(100), .height = ui::percent(100), .direction = ui::FlexDirection::Row},
                  std::move(children));
}

}  // namespace scrivly
