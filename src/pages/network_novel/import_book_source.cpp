/*
 * Loads book sources from a submitted address and adds the marked ones to the saved list.
 * Submitting stores the address, and the changed address makes the init hook run
 * load_import_sources again. The resulting list is shown with marks kept by row index in
 * marked_indexes, a state shared by the loader, the rows and the list component. On Enter the
 * chosen sources go to import_selected_sources, which changes the shared cache.
 */
#include "pages/network_novel/import_book_source.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app_base/dialogs/error_dialog.h"
#include "app_base/dialogs/warning_modal.h"
#include "cache/book_source_cache.h"
#include "components/multi_list_select/multi_list_select.h"
#include "components/search_input/search_input.h"
#include "hooks/use_init_state.h"
#include "hooks/use_theme.h"
#include "pages/network_novel/book_source_row.h"
#include "pages/network_novel/dialog_text.h"
#include "pages/network_novel/import_sources.h"

namespace scrivly {

void import_selected_sources(BookSourceCacheState cache, std::vector<ruvesta::BookSource> sources) {
  cache.write([&](std::optional<BookSourceCache>& current) {
    if (!current) return;
    std::vector<ruvesta::BookSource>& saved = current->book_sources;
    // A source that is imported again moves to the end: saved A, B, C with B imported becomes A,
    // C, B. If the imported sources hold the same name and URL twice, the later one replaces the
    // earlier, because each pass searches the list as the previous pass left it.
    for (ruvesta::BookSource& source : sources) {
      auto same = std::find_if(saved.begin(), saved.end(), [&](const ruvesta::BookSource& s) {
        return s.book_source_url == source.book_source_url && s.book_source_name == source.book_source_name;
      });
      // The erase comes before the append, since push_back may move the vector's storage and leave
      // the iterator invalid.
      if (same != saved.end()) saved.erase(same);
      saved.push_back(std::move(source));
    }
  });
}

namespace {

using SourceList = std::vector<ruvesta::BookSource>;

// The loaded list as rows, read at draw time; an index past it draws an empty row.
ItemBuilder import_rows(ui::State<std::optional<SourceList>> data, ui::State<MarkedItems> marked, ThemeConfig theme) {
  // The states are captured, not their contents, so a row shows the list and the marks as they are
  // when it is built.
  return [data, marked, theme](const ListItemContext& context) {
    std::optional<ruvesta::BookSource> source = data.read([&](const std::optional<SourceList>& list) {
      return list && context.index < list->size() ? std::optional((*list)[context.index]) : std::nullopt;
    });
    // Marks belong to row numbers, not to sources, so they mean something only for the list they
    // were set on.
    const bool is_marked = marked.read([&](const MarkedItems& m) { return m.count(context.index) > 0; });
    return BuiltItem{book_source_row(source.value_or(ruvesta::BookSource{}), theme,
                                     {.highlighted = context.is_selected, .marked = is_marked}),
                     kImportSourceRowHeight};
  };
}

const ListKeyHelp kImportListHelp{{ListKey::Mark, "选择/取消条目", "空格"},
                                  {ListKey::Enter, "确认导入/选择", "Enter"},
                                  {ListKey::Down, "上下移动", "J / K / ↑ / ↓"}};

}  // namespace

KeyShortcutInfo import_book_source_shortcuts() {
  return search_input_shortcuts("输入书源地址").then(multi_list_select_shortcuts(kImportListHelp));
}

ui::Element ImportBookSource(ui::Hooks& hooks, ImportBookSourceProps props) {
  const ThemeConfig theme = use_theme(hooks);
  BookSourceCacheState cache = hooks.use_context<BookSourceCacheState>();
  // The last submitted address, not the text being typed. It starts empty, for which the loader
  // returns an empty list without an error.
  ui::State<std::string> source_address = hooks.use_state(std::string{});
  ui::State<MarkedItems> marked_indexes = hooks.use_state(MarkedItems{});
  const std::string address = source_address.get();
  auto loaded = use_init_state_with_deps(
      hooks,
      [address, marked_indexes]() mutable -> rt::Awaitable<ruvesta::EngineResult<SourceList>> {
        ruvesta::EngineResult<SourceList> sources = co_await load_import_sources(address);
        // The old marks would point at unrelated rows of the new list, so they are cleared before
        // the list is handed over. A failed load leaves them alone.
        if (sources) marked_indexes.set(MarkedItems{});
        co_return sources;
      },
      address);

  const std::optional<ruvesta::BookSourceError> error = loaded.error.get();
  // Without an error this reads "解析失败:None", which is never shown, because add_error_dialog mounts
  // the dialog only when there is an error.
  const std::string message = "解析失败:" + dialog_message(error);
  std::vector<ui::Element> children = ui::elements(
          ui::component<SearchInput>(
              {.value = address,
               .placeholder = "按s输入书源地址 (支持 http, https, file)",
               .validate = [](std::string text) { return validate_source_address(text); },
               .on_submit =
                   [source_address](std::string text) mutable {
                     // Storing the address is all a submit does; the load follows from the changed
                     // dependency in the next render.
                     source_address.set(std::move(text));
                     return true;
                   },
               .clear_on_submit = false,
               .clear_on_escape = false,
               .is_active = props.is_active}),
          ui::component<MultiListSelect<ruvesta::BookSource>>(
              {.items = loaded.value.get().value_or(SourceList{}),
               .render_item = import_rows(loaded.value, marked_indexes, theme),
               .on_select = [cache](SourceList sources) { import_selected_sources(cache, std::move(sources)); },
               .marked = marked_indexes,
               .is_editing = props.is_active,
               .top_title = widgets::Line("选择要导入的书源 (空格选择, 回车确认)"),
               .empty_message = "暂无数据",
               .loading = loaded.loading.get(),
               .loading_tip = "解析中...",
               .help = kImportListHelp}));
  add_error_dialog(children, error.has_value(), message);
  return ui::view({.width = ui::percent(100), .height = ui::percent(100)}, std::move(children));
}

}  // namespace scrivly
