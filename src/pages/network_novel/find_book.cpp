/*
 * Shows one source's books and loads them again whenever the request changes. Each render packs
 * category, keyword, parser and page into a BookListQuery, whose key tells the init hook whether
 * to run load_book_list again. The search input and the page keys only change state; the next
 * render turns that into a new query. The loaded list feeds both the list's items and its row
 * builder, and a failed load ends in the error dialog.
 */
#include "pages/network_novel/find_book.h"

#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "app_base/dialogs/error_dialog.h"
#include "app_base/dialogs/warning_modal.h"
#include "app_base/navigation/navigation.h"
#include "components/list_select/list_select.h"
#include "components/search_input/search_input.h"
#include "error/app_error.h"
#include "hooks/use_init_state.h"
#include "hooks/use_keys.h"
#include "hooks/use_theme.h"
#include "pages/network_novel/book_row.h"
#include "pages/network_novel/dialog_text.h"
#include "platform/runtime/task.h"
#include "ruvesta/parser/book_source_parser.h"

namespace scrivly {

// Adding one to the largest number would wrap round to 0, so that number is returned unchanged.
std::uint32_t next_page(std::uint32_t page) {
  return page == std::numeric_limits<std::uint32_t>::max() ? page : page + 1;
}

// 2 gives 1, while 1 and 0 come back as they are, so the unsigned subtraction can't wrap.
std::uint32_t previous_page(std::uint32_t page) { return page >= 2 ? page - 1 : page; }

std::string find_book_top_title(const std::optional<ruvesta::ExploreItem>& category) {
  return category ? "选择书籍 (" + category->title + ")" : "选择书籍";
}

// The highlighted index counts from zero and the title from one: page 2 with index 4 of 20 books
// reads "第 2 页, 5/20". With no highlighted row the title shows row 1.
std::string find_book_bottom_title(std::uint32_t page, std::optional<std::size_t> highlighted, std::size_t count) {
  if (count == 0) return "暂无书籍";
  return "第 " + std::to_string(page) + " 页, " + std::to_string(highlighted ? *highlighted + 1 : 1) + "/" +
         std::to_string(count);
}

namespace {

using Books = std::vector<ruvesta::BookListItem>;
// The number of books asked for per page, in a search and in a category alike. The bottom title
// counts the books received, not this number.
constexpr std::uint32_t kPageSize = 20;

// What one load asks for; a change of any part starts a new load.
struct BookListQuery {
  std::optional<ruvesta::ExploreItem> category;
  std::string keyword;
  std::optional<ruvesta::BookSourceParser> parser;
  std::uint32_t page = 1;

  // Title and keyword carry their length in front, so different texts can't run together into the
  // same key: title "a" with URL "bc" gives "1:abc", title "ab" with URL "c" gives "2:abc". A
  // missing category gives "-", which can't be mistaken for a length.
  std::string key() const {
    std::string k = category ? std::to_string(category->title.size()) + ":" + category->title + category->url : "-";
    k += '\n' + std::to_string(keyword.size()) + ":" + keyword + '\n' + (parser ? "p" : "-") + std::to_string(page);
    return k;
  }
};

// The parser and the texts are taken by value, so the coroutine owns what it uses while it runs as
// a task of its own.
rt::Awaitable<ruvesta::EngineResult<Books>> search_books_task(ruvesta::BookSourceParser parser, std::string keyword,
                                                              std::uint32_t page, std::uint32_t page_size) {
  co_return co_await parser.search_books(std::move(keyword), page, page_size);
}

rt::Awaitable<ruvesta::EngineResult<Books>> explore_books_task(ruvesta::BookSourceParser parser, std::string url,
                                                               std::uint32_t page, std::uint32_t page_size) {
  co_return co_await parser.explore_books(std::move(url), page, page_size);
}

// A keyword takes precedence over the category. Without a parser, or with neither keyword nor
// category, no task starts and the result is an empty list, not an error.
rt::Awaitable<AppResult<Books>> load_book_list(BookListQuery query, ui::State<ListViewState> list_state) {
  std::optional<rt::JoinHandle<ruvesta::EngineResult<Books>>> task;
  if (!query.keyword.empty() && query.parser) {
    task = rt::spawn(search_books_task(*query.parser, query.keyword, query.page, kPageSize));
  } else if (query.parser && query.category) {
    task = rt::spawn(explore_books_task(*query.parser, query.category->url, query.page, kPageSize));
  }
  if (!task) co_return Books{};
  rt::TaskResult<ruvesta::EngineResult<Books>> done = co_await task->join();
  // Two failures are kept apart: the task itself may not have finished properly, or it finished
  // and returned an engine error. Both become an AppError for the dialog.
  if (!done) co_return err(AppError(std::move(done).error()));
  ruvesta::EngineResult<Books> books = std::move(done).value();
  if (!books) co_return err(AppError(std::move(books).error()));
  // The cursor goes back to the first row only once new books have arrived; after a failed load it
  // stays where it was.
  list_state.write([](ListViewState& s) { s.selected = 0; });
  co_return std::move(books).value();
}

// The book list's wording of its keys: one row for both moves.
const ListKeyHelp kBookListHelp{{ListKey::Down, "上下移动", "J / K / ↑ / ↓"}, {ListKey::Enter, "选择/进入", "Enter"}};

// Left and Right turn the result page.
KeyTable page_turn_keys(ui::State<std::uint32_t> page) {
  return KeyTable()
      .on({Key::named(term::KeyCode::Kind::Left), Key::ch('h')}, "上一页", "H / ←",
          [page]() mutable {
            // On page 1 the state is not set at all, so Left asks for nothing there.
            if (page.get() >= 2) page.set(previous_page(page.get()));
          })
      .on({Key::named(term::KeyCode::Kind::Right), Key::ch('l')}, "下一页", "L / →",
          [page]() mutable { page.set(next_page(page.get())); });
}

}  // namespace

KeyShortcutInfo find_book_shortcuts() {
  return list_select_shortcuts(kBookListHelp).then(page_turn_keys({}).shortcuts()).then(search_input_shortcuts("搜索书籍"));
}

ui::Element FindBook(ui::Hooks& hooks, FindBookProps props) {
  const ThemeConfig theme = use_theme(hooks);
  ui::RouterHandle router = hooks.use_router();
  ui::State<std::string> keyword = hooks.use_state(std::string{});
  ui::State<std::uint32_t> page = hooks.use_state(std::uint32_t{1});
  ui::State<ListViewState> list_state = hooks.use_state(ListViewState{});
  // The outer optional is empty only before the first render, the inner one when there is no
  // category. The first render thus counts as a change even without a category.
  auto& previous_category = hooks.use_ref(std::optional<std::optional<ruvesta::ExploreItem>>{});

  // The page must be reset before the query below reads it. Otherwise a category entered after
  // browsing page 5 of another would first be asked for its own page 5.
  if (previous_category != std::optional(props.category)) {
    page.set_silent(1);
    previous_category = props.category;
  }
  BookListQuery query{props.category, keyword.get(), props.parser.get(), page.get()};
  // Taken before the query is moved into the loader.
  const std::string key = query.key();
  auto loaded = use_init_state_with_deps(
      hooks, [query = std::move(query), list_state] { return load_book_list(query, list_state); }, key);

  const bool active = props.is_active;
  use_keys(hooks, active, page_turn_keys(page));

  Books books = loaded.value.get().value_or(Books{});
  // Counted here because the books are moved into the list's props before the bottom title is
  // built.
  const std::size_t count = books.size();
  // Rows are read from the state when they are built. The list may have been replaced by a shorter
  // one by then, so an index past its end gives a blank book instead of an invalid access.
  ItemBuilder render_book_row = [books_state = loaded.value, theme](const ListItemContext& context) {
    ruvesta::BookListItem book = books_state.read([&](const std::optional<Books>& list) {
      return list && context.index < list->size() ? (*list)[context.index] : ruvesta::BookListItem{};
    });
    return BuiltItem{book_row(std::move(book), theme, context.is_selected), kBookRowHeight};
  };
  std::optional<ruvesta::BookSourceParser> parser_now = props.parser.get();
  const std::optional<AppError> error = loaded.error.get();
  std::vector<ui::Element> children = ui::elements(
          ui::component<SearchInput>({.value = "",
                                      .placeholder = "按s键搜索书籍, 按tab键切换频道",
                                      .on_submit =
                                          [keyword, page](std::string text) mutable {
                                            // A new keyword starts at its first page, whatever
                                            // page was shown before.
                                            keyword.set(std::move(text));
                                            page.set(1);
                                            return true;
                                          },
                                      .on_clear = [keyword]() mutable { keyword.set(std::string{}); },
                                      .clear_on_submit = false,
                                      .clear_on_escape = true,
                                      .is_active = props.is_active}),
          ui::component<ListSelect<ruvesta::BookListItem>>(
              {.items = std::move(books),
               .render_item = std::move(render_book_row),
               .on_select =
                   [router, parser_now](ruvesta::BookListItem book) {
                     // The details need the parser that found the book, so without one Enter does
                     // nothing.
                     if (!parser_now) return;
                     navigate_to_book_detail(
                         router, book_detail::FromSearch{std::move(book),
                                                         std::make_shared<const ruvesta::BookSourceParser>(*parser_now)});
                   },
               .state = list_state,
               .is_editing = props.is_active,
               .top_title = widgets::Line(find_book_top_title(props.category)).aligned(widgets::Alignment::Center),
               .bottom_title = widgets::Line(find_book_bottom_title(page.get(), list_state.get().selected, count))
                                   .aligned(widgets::Alignment::Center),
               .empty_message = "暂无书籍，请切换频道，或者搜索",
               .loading = loaded.loading.get(),
               .loading_tip = keyword.get().empty() ? "加载中..." : "搜索中...",
               .help = kBookListHelp}));
  add_error_dialog(children, error.has_value(), dialog_message(error));
  return ui::view({.width = ui::percent(100), .height = ui::percent(100)}, std::move(children));
}

}  // namespace scrivly
