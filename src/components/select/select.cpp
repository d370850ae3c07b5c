/*
 * Steps, clamps, scrolls and draws the highlight of a one-choice list, knowing only the item count
 * and a function that builds a row. The key handlers change just the selected index in the shared
 * state; the scroll offset follows at the next draw. There draw_select_rows clamps the selection
 * first and derives the offset from it, since an index left from a longer list would push the
 * offset past the last item.
 */
#include "components/select/select.h"

#include <algorithm>

#include "components/center/center.h"

namespace scrivly {

widgets::Line select_row_line(const widgets::Color& color) {
  return widgets::Line(widgets::Span(widgets::to_string(color), widgets::Style{}.with_fg(color)));
}

// With nothing highlighted this wraps to the last row; with no items the result is index 0, not
// none.
std::optional<std::size_t> select_row_above(std::optional<std::size_t> selected, std::size_t count) {
  if (!selected) return count > 0 ? count - 1 : 0;
  return *selected > 0 ? *selected - 1 : 0;
}

std::optional<std::size_t> select_row_below(std::optional<std::size_t> selected, std::size_t count) {
  if (!selected) return 0;
  // Testing count first keeps count - 1 from wrapping round at zero. With 5 items, index 4 gives
  // min(5, 4) = 4 and stays.
  return count > 0 ? std::min(*selected + 1, count - 1) : *selected + 1;
}

std::optional<std::size_t> clamped_selection(std::optional<std::size_t> selected, std::size_t count) {
  if (selected && count > 0 && *selected >= count) return count - 1;
  return selected;
}

// Moves the window no further than the highlight needs. With 3 rows and offset 2, rows 2 to 4
// show: selected 6 gives 6 + 1 - 3 = 4, selected 1 gives 1, and selected 3 leaves the offset at 2.
std::size_t one_row_offset(std::size_t offset, std::size_t count, std::optional<std::size_t> selected, std::size_t rows) {
  if (count == 0) return 0;
  offset = std::min(offset, count - 1);
  if (!selected) return offset;
  const std::size_t shown = std::max<std::size_t>(rows, 1);
  if (*selected < offset) return *selected;
  if (*selected >= offset + shown) return *selected + 1 - shown;
  return offset;
}

void draw_select_rows(widgets::Rect area, widgets::Buffer& buffer, widgets::ListState& state, std::size_t count,
                      const SelectRowsLook& look, const std::function<widgets::ListItem(std::size_t)>& row) {
  state.selected = clamped_selection(state.selected, count);
  state.offset = one_row_offset(state.offset, count, state.selected, area.height);
  const std::size_t last = std::min(count, state.offset + area.height);
  std::vector<widgets::ListItem> rows;
  rows.reserve(last - std::min(last, state.offset));
  for (std::size_t i = state.offset; i < last; ++i) rows.push_back(row(i));
  // The widget receives just the rows in view, so its state counts from the window's top: item 6
  // at offset 4 is row 2. The caller's state keeps the index into the whole list.
  widgets::ListState window{.selected = std::nullopt, .offset = 0};
  if (state.selected && *state.selected >= state.offset && *state.selected < last) {
    window.selected = *state.selected - state.offset;
  }
  widgets::List list = widgets::List(std::move(rows)).style(look.style).highlight_style(look.highlight_style);
  if (look.highlight_symbol) list.highlight_symbol(*look.highlight_symbol);
  list.draw(area, buffer, window);
}

ui::Element select_box(const ThemeConfig& theme, ui::Element content, bool empty, std::string empty_message,
                       std::optional<widgets::Line> top_title, std::optional<widgets::Line> bottom_title) {
  if (empty) {
    ui::Element message = ui::text({.text = widgets::Text::raw(empty_message),
                                    .alignment = widgets::Alignment::Center,
                                    .wrap = widgets::Wrap{.trim = true},
                                    .style = widgets::Style{}.with_fg(theme.colors.warningColor)});
    content = ui::component<Center>(
        {.width = ui::percent(50), .height = ui::cells(5), .children = ui::elements(std::move(message))});
  }
  return ui::border({.border_style = theme.basic.border,
                     .top_title = std::move(top_title),
                     .bottom_title = std::move(bottom_title),
                     .layout = {.width = ui::percent(100), .height = ui::percent(100)},
                     .children = ui::elements(std::move(content))});
}

// The handlers hold count by value, so a table stops at the last row as it was when built; Select
// builds a new table at each render.
KeyTable select_keys(ui::State<widgets::ListState> state, std::size_t count, ui::MoveFunction<void()> on_enter,
                     const ListKeyHelp& help) {
  return list_keys(help, {.down = [state, count]() mutable {
                            state.write([&](widgets::ListState& s) { s.selected = select_row_below(s.selected, count); });
                          },
                          .up = [state, count]() mutable {
                            state.write([&](widgets::ListState& s) { s.selected = select_row_above(s.selected, count); });
                          },
                          .enter = std::move(on_enter)});
}

// The table is built for its help pairs alone, so an empty state and an empty Enter handler are
// enough.
KeyShortcutInfo select_shortcuts(const ListKeyHelp& help) { return select_keys({}, 0, {}, help).shortcuts(); }

}  // namespace scrivly
