/*
 * Shows the loaded book sources as a list, opens the chosen one on the book page, and deletes the
 * highlighted one after a confirmation. The cache state comes from the context, so a deletion
 * changes the list that other holders of that state read. The list's highlight and the dialog's
 * open flag are the two states shared by the key table, the list and the dialog. The d key only
 * sets the flag; the dialog's confirm handler does the removal and then clears it.
 */
#include "pages/network_novel/select_book_source.h"

#include <string>
#include <utility>

#include "app_base/navigation/paths.h"
#include "cache/book_source_cache.h"
#include "components/confirm_modal/confirm_modal.h"
#include "components/list_select/list_select.h"
#include "hooks/use_keys.h"
#include "hooks/use_theme.h"
#include "pages/network_novel/book_source_row.h"

namespace scrivly {

void delete_highlighted_source(BookSourceCacheState cache, ui::State<ListViewState> list_state) {
  const std::optional<std::size_t> selected = list_state.get().selected;
  if (!selected) return;
  const std::size_t i = *selected;
  // The index is checked against the list being changed, because the highlight is kept in a
  // separate state and may not match the list's length.
  cache.write([&](std::optional<BookSourceCache>& current) {
    if (!current || i >= current->book_sources.size()) return;
    current->book_sources.erase(current->book_sources.begin() + static_cast<std::ptrdiff_t>(i));
    // The highlight moves only after a real removal: deleting row 2 of 4 highlights row 1, while
    // deleting row 0 keeps 0, as the unsigned index must not go below zero.
    list_state.write([&](ListViewState& s) { s.selected = i == 0 ? 0 : i - 1; });
  });
}

namespace {

const ListKeyHelp kSourceListHelp{{ListKey::Down, "上下移动", "J / K / ↑ / ↓"}, {ListKey::Enter, "选择书源", "Enter"}};

// d asks to delete the highlighted source.
KeyTable source_delete_keys(ui::State<ListViewState> list_state, ui::State<bool> delete_confirm_open) {
  return KeyTable().on({Key::ch('d'), Key::ch('D')}, "删除书源", "D", [list_state, delete_confirm_open]() mutable {
    // The dialog opens only when a row is highlighted; with the flag already set, the same key
    // clears it.
    delete_confirm_open.set(list_state.get().selected.has_value() && !delete_confirm_open.get());
  });
}

}  // namespace

KeyShortcutInfo select_book_source_shortcuts() {
  // Empty states will do here, since only the help rows of the table are read and its action is
  // not run.
  return source_delete_keys({}, {}).shortcuts().then(list_select_shortcuts(kSourceListHelp));
}

ui::Element SelectBookSource(ui::Hooks& hooks, SelectBookSourceProps props) {
  const ThemeConfig theme = use_theme(hooks);
  BookSourceCacheState cache = hooks.use_context<BookSourceCacheState>();
  ui::RouterHandle router = hooks.use_router();
  ui::State<ListViewState> list_state = hooks.use_state(ListViewState{});
  ui::State<bool> delete_confirm_open = hooks.use_state(false);

  use_keys(hooks, props.is_active, source_delete_keys(list_state, delete_confirm_open));

  std::vector<ruvesta::BookSource> items = cache.read([](const std::optional<BookSourceCache>& current) {
    return current ? current->book_sources : std::vector<ruvesta::BookSource>{};
  });
  // The builder keeps its own copy of the sources, because the vector itself is moved into the
  // list further down.
  ItemBuilder render_source_row = [items, theme](const ListItemContext& context) {
    return BuiltItem{book_source_row(items.at(context.index), theme, {.highlighted = context.is_selected, .marked = std::nullopt}),
                     kBookSourceRowHeight};
  };
  // While the dialog is open the list stops editing, so its keys do not move the highlight away
  // from the source being asked about.
  const bool confirming = delete_confirm_open.get();
  return ui::view(
      {.width = ui::percent(100), .height = ui::percent(100)},
      ui::elements(
          ui::component<ListSelect<ruvesta::BookSource>>(
              {.items = std::move(items),
               .render_item = std::move(render_source_row),
               .on_select =
                   [router](ruvesta::BookSource source) mutable {
                     router.push_with_state(paths::kSelectBooks, std::move(source));
                   },
               .state = list_state,
               .is_editing = !confirming && props.is_active,
               .top_title = widgets::Line("选择书源 (回车确认)"),
               .empty_message = "暂无书源，请先导入书源",
               .loading = false,
               .loading_tip = "加载中...",
               .help = kSourceListHelp}),
          ui::component<ConfirmModal>(
              {.title = "警告",
               .content = "确认删除该书源吗？",
               .open = confirming && props.is_active,
               .on_confirm =
                   [cache, list_state, delete_confirm_open]() mutable {
                     delete_highlighted_source(cache, list_state);
                     delete_confirm_open.set(false);
                   },
               .on_cancel = [delete_confirm_open]() mutable { delete_confirm_open.set(false); }})));
}

}  // namespace scrivly
