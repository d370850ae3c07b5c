/*
 * Shows one book's details and passes the loaded novel on to the reading page. Loading has two
 * results that travel separately: the book info is put into a state that the page draws from,
 * while the novel is returned through the init hook and picked up by the key handler. The loader
 * builds the novel either from a search result with its parser or from a history key with the
 * cached book sources, then fetches the info the same way for both.
 */
#include "pages/network_novel/book_detail.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app_base/dialogs/warning_modal.h"
#include "app_base/navigation/paths.h"
#include "cache/book_source_cache.h"
#include "components/loading/loading.h"
#include "hooks/use_init_state.h"
#include "hooks/use_keys.h"
#include "hooks/use_theme.h"
#include "pages/network_novel/dialog_text.h"
#include "platform/ui/border.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/widget_element.h"
#include "platform/widgets/paragraph.h"
#include "ruvesta/parser/book_source_parser.h"

namespace scrivly {

namespace {

using widgets::Line;
using widgets::Span;

// The reference points into `info` or to a static empty string, so it must not be used after
// `info` is gone.
const std::string& field_or_empty(const std::optional<ruvesta::BookInfo>& info, std::string ruvesta::BookInfo::*field) {
  static const std::string kEmpty;
  return info ? (*info).*field : kEmpty;
}

std::uint16_t wrapped_height(const widgets::Text& text, std::uint16_t width) {
  // Wraps with the same trim setting as paragraph_element; if the two differed, the reserved
  // height would not match the rows drawn.
  const std::size_t lines = widgets::Paragraph(text).wrap(widgets::Wrap{.trim = true}).line_count(width);
  // Capped before narrowing to 16 bits: 65536 lines would otherwise become a height of 0.
  return static_cast<std::uint16_t>(std::min<std::size_t>(lines, 0xFFFF));
}

ui::Element paragraph_element(widgets::Text text, std::uint16_t height) {
  return ui::draw_with(
      [text = std::move(text)](widgets::Rect area, widgets::Buffer& buffer) {
        widgets::Paragraph(text).wrap(widgets::Wrap{.trim = true}).draw(area, buffer);
      },
      {.width = ui::percent(100), .height = ui::cells(height)});
}

}  // namespace

widgets::Text book_detail_lines(const std::optional<ruvesta::BookInfo>& info, const ThemeConfig& theme) {
  const std::pair<const char*, std::string ruvesta::BookInfo::*> fields[] = {
      {"名称：", &ruvesta::BookInfo::name},
      {"作者：", &ruvesta::BookInfo::author},
      {"类型：", &ruvesta::BookInfo::kind},
      {"字数：", &ruvesta::BookInfo::word_count},
      {"最新章节：", &ruvesta::BookInfo::last_chapter}};
  std::vector<Line> lines;
  for (const auto& [label, field] : fields) {
    // A blank line goes before every field but the first, so five fields make nine lines. Without
    // info the labels stay and their values are empty.
    if (!lines.empty()) lines.emplace_back("");
    lines.push_back(Line({Span(label, theme.detailInfo), Span(field_or_empty(info, field), theme.basic.text)}));
  }
  return widgets::Text(std::move(lines));
}

widgets::Text book_intro_lines(const std::optional<ruvesta::BookInfo>& info, const ThemeConfig& theme) {
  // The label has a line of its own, and the introduction follows as one line that is wrapped when
  // drawn.
  return widgets::Text(
      std::vector<Line>{Line(Span("简介：", theme.detailInfo)), Line(field_or_empty(info, &ruvesta::BookInfo::intro))});
}

// A coroutine, so its arguments are taken by value: they live in its frame and stay valid across
// the co_await. Each failure before that point returns early and leaves `info` untouched.
rt::Awaitable<AppResult<NetworkNovel>> load_book_detail(std::shared_ptr<const BookDetailState> state,
                                                        BookSourceCacheState cache,
                                                        ui::State<std::optional<ruvesta::BookInfo>> info) {
  if (!state) co_return err(AppError::general("没有书籍信息"));
  std::optional<NetworkNovel> built;
  // The pointer refers into the shared state, which the `state` parameter keeps alive for the
  // whole load.
  if (auto* search = std::get_if<book_detail::FromSearch>(state.get())) {
    if (!search->parser) co_return err(AppError::general("book source not found"));
    built = NetworkNovel::create(search->book, *search->parser);
  } else {
    const std::string& key = std::get<book_detail::FromHistory>(*state).key;
    // Copies the sources out of the cache, so the rest of the load works on its own list and needs
    // no access to the cache. No cache at all gives nullopt, which is an error here, unlike an
    // empty list, which goes on to from_cache.
    std::optional<std::vector<ruvesta::BookSource>> sources = cache.read(
        [](const std::optional<BookSourceCache>& c) { return c ? std::optional(c->book_sources) : std::nullopt; });
    if (!sources) co_return err(AppError::general("没有书源缓存"));
    AppResult<NetworkNovel> reopened = NetworkNovel::from_cache(key, *sources);
    if (!reopened) co_return err(std::move(reopened).error());
    built = std::move(reopened).value();
  }
  // Both ways of building the novel meet here. It sits in the coroutine frame, so it outlives the
  // suspended request made on it.
  AppResult<ruvesta::BookInfo> details = co_await built->load_book_info();
  if (!details) co_return err(std::move(details).error());
  // Set before the novel is returned, so that the details are already there when the hook receives
  // its value. A failed request returns above and publishes neither.
  info.set(std::move(details).value());
  co_return std::move(*built);
}

ui::Element BookDetail(ui::Hooks& hooks) {
  const ThemeConfig theme = use_theme(hooks);
  std::shared_ptr<const BookDetailState> route_state = hooks.use_route_state<BookDetailState>();
  BookSourceCacheState cache = hooks.use_context<BookSourceCacheState>();
  ui::State<std::optional<ruvesta::BookInfo>> book_info_state = hooks.use_state(std::optional<ruvesta::BookInfo>{});
  // The wrapping width is needed while the elements are being built, before this render has been
  // laid out, so the area of the previous one is used.
  const widgets::Rect last_area = hooks.use_previous_area();
  ui::RouterHandle router = hooks.use_router();
  auto loaded = use_init_state(hooks, [route_state, cache, book_info_state] {
    return load_book_detail(route_state, cache, book_info_state);
  });

  // The keys are active during loading too; as long as there is no novel they do nothing.
  use_keys(hooks, true,
           KeyTable().on({Key::named(term::KeyCode::Kind::Enter), Key::named(term::KeyCode::Kind::Right), Key::ch('l')},
                         [novel = loaded.value, router]() mutable {
                           // Works on a copy and moves only that into the route, so the page's
                           // state keeps its own novel.
                           std::optional<NetworkNovel> copy = novel.get();
                           if (copy) router.push_with_state(paths::kNetworkNovel, std::move(*copy));
                         }));

  ui::Element body;
  if (loaded.loading.get()) {
    body = ui::component<Loading>({.tip = "加载中..."});
  } else {
    const std::optional<ruvesta::BookInfo> info = book_info_state.get();
    // The test keeps the unsigned subtraction from wrapping: an area 80 wide gives 76, and 4 or
    // less gives 0.
    const std::uint16_t width = last_area.width > 4 ? static_cast<std::uint16_t>(last_area.width - 4) : 0;
    widgets::Text details = book_detail_lines(info, theme);
    widgets::Text intro = book_intro_lines(info, theme);
    // Both heights must be measured before the texts are moved into their elements below.
    const std::uint16_t details_height = wrapped_height(details, width);
    const std::uint16_t intro_height = wrapped_height(intro, width);
    body = ui::scroll_view({.layout = {.width = ui::percent(100), .height = ui::percent(100)},
                            .children = ui::elements(paragraph_element(std::move(details), details_height),
                                                     paragraph_element(std::move(intro), intro_height))});
  }
  // The dialog is laid beside the body, not in place of it: after a failed load the details are
  // still drawn, with empty values.
  const std::optional<AppError> error = loaded.error.get();
  return ui::fragment(ui::elements(
      ui::border({.border_style = theme.basic.border,
                  .top_title = Line(Span("小说详情", theme.basic.border_title)),
                  .layout = {.width = ui::percent(100), .height = ui::percent(100)},
                  .children = ui::elements(std::move(body))}),
      ui::component<WarningModal>({.message = dialog_message(error), .is_error = true, .open = error.has_value()})));
}

}  // namespace scrivly
