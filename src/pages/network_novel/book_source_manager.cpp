/*
 * Builds the book source page from two pieces of state, the mode and whether the key help is open.
 * Each render makes the page's key table for the current mode, mounts that mode's views and gives
 * the help dialog the page's keys joined with those of the mode's main view. While the help is
 * open, the list and input views are inactive.
 */
#include "pages/network_novel/book_source_manager.h"

#include "app_base/dialogs/shortcut_info.h"
#include "app_base/states/app_states.h"
#include "cache/book_source_cache.h"
#include "hooks/use_keys.h"
#include "pages/network_novel/import_book_source.h"
#include "pages/network_novel/select_book_source.h"

namespace scrivly {

namespace {

// i shows the key help, Tab switches the mode.
KeyTable manager_keys(ui::State<bool> show_help, ui::State<bool> select_mode, bool selecting) {
  return KeyTable()
      .on({Key::ch('i'), Key::ch('I')}, [show_help]() mutable { show_help.set(!show_help.get()); })
      .on({Key::named(term::KeyCode::Kind::Tab)}, selecting ? "切换导入书源模式" : "切换仅选择模式", "Tab",
          [select_mode]() mutable { select_mode.set(!select_mode.get()); });
}

KeyShortcutInfo manager_help(const KeyShortcutInfo& page_keys, bool selecting) {
  return page_keys.then(selecting ? select_book_source_shortcuts() : import_book_source_shortcuts());
}

}  // namespace

KeyShortcutInfo book_source_manager_shortcuts(bool select_mode) {
  // Default-made states are enough here: only the table's help rows are taken, and its handlers
  // never run.
  return manager_help(manager_keys({}, {}, select_mode).shortcuts(), select_mode);
}

namespace {

// The modes' views are keyed apart, so a switch mounts the new mode's views afresh.
constexpr std::uint64_t kSelectModeKey = 1;
constexpr std::uint64_t kImportModeKey = 2;

}  // namespace

ui::Element BookSourceManager(ui::Hooks& hooks) {
  BookSourceCacheState cache = hooks.use_context<BookSourceCacheState>();
  // Sets the mode at mount only, so sources saved later don't switch it. A cache with no list
  // loaded counts as empty and opens import mode.
  ui::State<bool> select_mode = hooks.use_state_with([&] {
    return cache.read([](const std::optional<BookSourceCache>& c) { return c && !c->book_sources.empty(); });
  });
  ui::State<bool> show_help = hooks.use_state(false);
  // Stays active while the help is open, so that i can close it again.
  const KeyShortcutInfo page_keys = use_keys(hooks, true, manager_keys(show_help, select_mode, select_mode.get()));

  const bool selecting = select_mode.get();
  const bool help = show_help.get();
  std::vector<ui::Element> children;
  if (selecting) {
    children.push_back(ui::component<SelectBookSource>({.is_active = !help}).with_key(kSelectModeKey));
  } else {
    children.push_back(ui::component<ImportBookSource>({.is_active = !help}).with_key(kImportModeKey));
    // Beside the import view the saved list is only shown; it takes no keys.
    children.push_back(ui::component<SelectBookSource>({.is_active = false}).with_key(kImportModeKey));
  }
  children.push_back(
      ui::component<ShortcutInfo>({.key_shortcut_info = manager_help(page_keys, selecting), .open = help}));
  return ui::view({.width = ui::percent(100), .height = ui::percent(100), .direction = ui::FlexDirection::Row},
                  std::move(children));
}

}  // namespace scrivly
