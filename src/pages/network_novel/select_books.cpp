/*
 * Loads one source's categories and parser, then hands the current category and the parser to the
 * book list. The load fills a shared bundle of states, and the page reads those states on each
 * render. Choosing a row in the category popup writes the category state and closes the popup,
 * which gives the book list its new category. The popup and the help each take the keys away from
 * the book list while they are open, but the page's own keys stay on so that they can close them
 * again.
 */
#include "pages/network_novel/select_books.h"

#include <optional>
#include <utility>
#include <vector>

#include "app_base/dialogs/error_dialog.h"
#include "app_base/dialogs/shortcut_info.h"
#include "app_base/dialogs/warning_modal.h"
#include "components/select/select.h"
#include "error/app_error.h"
#include "hooks/use_init_state.h"
#include "hooks/use_keys.h"
#include "pages/network_novel/dialog_text.h"
#include "pages/network_novel/find_book.h"
#include "platform/ui/modal.h"

namespace scrivly {

namespace ruvesta {
widgets::Line select_row_line(const ExploreItem& item) { return widgets::Line(item.title); }
}  // namespace ruvesta

namespace {

// i shows the key help, Tab the category popup.
KeyTable select_books_keys(ui::State<bool> show_help, ui::State<bool> show_category_popup) {
  return KeyTable()
      .on({Key::ch('i'), Key::ch('I')}, [show_help]() mutable { show_help.set(!show_help.get()); })
      .on({Key::named(term::KeyCode::Kind::Tab)}, "切换分类弹窗", "Tab",
          [show_category_popup]() mutable { show_category_popup.set(!show_category_popup.get()); });
}

}  // namespace

// The rows come from a table built on empty states, followed by the book list's own rows, in the
// same order as the help dialog shows them.
KeyShortcutInfo select_books_shortcuts() { return select_books_keys({}, {}).shortcuts().then(find_book_shortcuts()); }

namespace {

using Categories = std::vector<ruvesta::ExploreItem>;

// The states the load writes, passed by value as handles, so that a write in the coroutine reaches
// the page.
struct CategoryStates {
  ui::State<Categories> categories;
  ui::State<std::optional<ruvesta::ExploreItem>> category;
  ui::State<widgets::ListState> category_list_state;
  ParserState parser;
};

// Both failures return before the first state is written, so a failed load leaves the categories,
// the category and the parser as they were.
rt::Awaitable<AppResult<Unit>> load_explore_items(std::shared_ptr<const ruvesta::BookSource> route_source,
                                                  CategoryStates states) {
  // Without a route source the load succeeds with nothing, and the popup shows its empty message.
  if (!route_source) co_return Unit{};
  ruvesta::EngineResult<ruvesta::BookSourceParser> parser = ruvesta::BookSourceParser::create(*route_source);
  if (!parser) co_return err(AppError(std::move(parser).error()));
  ruvesta::EngineResult<Categories> items = co_await parser->get_explore_items();
  if (!items) co_return err(AppError(std::move(items).error()));
  // The first category becomes the current one, with row 0 highlighted to match. This must come
  // before the items are moved into their state below; a source without categories leaves the
  // category unset.
  if (!items->empty()) {
    states.category.set(items->front());
    states.category_list_state.write([](widgets::ListState& s) { s.select(0); });
  }
  states.categories.set(std::move(items).value());
  // The parser is moved out last, once its own request for the categories has finished.
  states.parser.set(std::move(parser).value());
  co_return Unit{};
}

}  // namespace

ui::Element SelectBooks(ui::Hooks& hooks) {
  std::shared_ptr<const ruvesta::BookSource> route_source = hooks.use_route_state<ruvesta::BookSource>();
  ui::State<bool> show_help = hooks.use_state(false);
  ui::State<bool> show_category_popup = hooks.use_state(false);
  // Braced initialisers run from left to right, so these hooks are called in the same order on
  // every render.
  CategoryStates states{hooks.use_state(Categories{}), hooks.use_state(std::optional<ruvesta::ExploreItem>{}),
                        hooks.use_state(widgets::ListState{}),
                        hooks.use_state(std::optional<ruvesta::BookSourceParser>{})};
  auto loaded = use_init_state(hooks, [route_source, states] { return load_explore_items(route_source, states); });

  const KeyShortcutInfo page_keys = use_keys(hooks, true, select_books_keys(show_help, show_category_popup));

  const bool popup = show_category_popup.get();
  const bool help = show_help.get();
  const std::optional<AppError> error = loaded.error.get();
  // A copy, since the popup takes the vector over while the state keeps its own.
  Categories categories = states.categories.get();
  // The first row is highlighted once the categories are there (the list's state holds it on).
  const std::optional<std::size_t> first_row = categories.empty() ? std::nullopt : std::optional<std::size_t>(0);
  ui::Element category_select = ui::component<Select<ruvesta::ExploreItem>>(
      {.selected_index = first_row,
       .items = share_items(std::move(categories)),
       .empty_message = "暂无分类",
       .top_title = widgets::Line("选择分类").aligned(widgets::Alignment::Center),
       .on_select =
           [category = states.category, show_category_popup](ruvesta::ExploreItem item) mutable {
             category.set(std::move(item));
             show_category_popup.set(false);
           },
       .state = states.category_list_state,
       .is_editing = popup});
  // The book list acts on keys only when neither the popup nor the help is open.
  std::vector<ui::Element> children = ui::elements(
      ui::component<FindBook>({.category = states.category.get(), .parser = states.parser, .is_active = !popup && !help}),
      ui::component<ShortcutInfo>({.key_shortcut_info = page_keys.then(find_book_shortcuts()), .open = help}),
      ui::modal({.open = popup,
                 .width = ui::cells(30),
                 .height = ui::percent(70),
                 .children = ui::elements(ui::view({.width = ui::percent(100), .height = ui::percent(100)},
                                                   ui::elements(std::move(category_select))))}));
  add_error_dialog(children, error.has_value(), dialog_message(error));
  return ui::fragment(std::move(children));
}

}  // namespace scrivly
