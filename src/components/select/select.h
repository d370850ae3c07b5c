#pragma once
// Select: the plain one-choice list: a bordered box listing items one text line each, with a
// highlighted row, and a scrollbar over the right border when there are more items than rows.
//   j or Down   next row (from no highlight: the first), stopping at the last
//   k or Up     previous row (from no highlight: the last), stopping at the first
//   Enter       on_select with a copy of the highlighted item
// Keys act on presses only and only while `is_editing`; modifiers are not looked at.
//
// The selection lives in the page's `state` when given, else in the list's own; it takes over
// `selected_index` at the first render and whenever that differs from the previous render's.
// An item becomes its row through select_row_line(item), found for the item's type; only the
// rows in view are built, so a frame costs the same for any number of items. A highlight past
// the last item is moved to the last item, in the state too, before anything reads it.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "hooks/list_keys.h"
#include "hooks/use_keys.h"
#include "hooks/use_scrollbar.h"
#include "hooks/use_theme.h"
#include "platform/ui/ui.h"
#include "platform/widgets/list.h"

namespace scrivly {

// The items of a list, shared by the page and the list rather than copied at each render.
template <class T>
using SharedItems = std::shared_ptr<const std::vector<T>>;

template <class T>
SharedItems<T> share_items(std::vector<T> items) {
  return std::make_shared<const std::vector<T>>(std::move(items));
}


template <class T>
struct SelectProps {
  std::optional<std::size_t> selected_index{};
  SharedItems<T> items{};  // null: no items
  std::string empty_message{};
  std::optional<widgets::Line> top_title{};
  std::optional<widgets::Line> bottom_title{};
  ui::Handler<void(T)> on_select{};
  ui::State<widgets::ListState> state{};  // null: the list keeps its own
  ListKeyHelp help = default_list_key_help();
  std::optional<std::string> highlight_symbol{};
  bool is_editing = false;
};

// A colour's row: its text form, drawn in the colour itself.
widgets::Line select_row_line(const widgets::Color& color);

// The selection after Up or Down among `count` items.
std::optional<std::size_t> select_row_above(std::optional<std::size_t> selected, std::size_t count);
std::optional<std::size_t> select_row_below(std::optional<std::size_t> selected, std::size_t count);

// The list's keys over `count` rows in `state`; Enter runs `on_enter`.
KeyTable select_keys(ui::State<widgets::ListState> state, std::size_t count, ui::MoveFunction<void()> on_enter,
                     const ListKeyHelp& help);
// The help pairs of those keys, for the page's help panel.
KeyShortcutInfo select_shortcuts(const ListKeyHelp& help = default_list_key_help());

// A highlight past the last of `count` items moved to the last one (none stays none; with no
// items the highlight is kept as it is).
std::optional<std::size_t> clamped_selection(std::optional<std::size_t> selected, std::size_t count);

// The first row to draw so that the highlight shows in `rows` rows, every item one row high.
std::size_t one_row_offset(std::size_t offset, std::size_t count, std::optional<std::size_t> selected, std::size_t rows);

// What the list draws: the rows of the items in view only, built when drawn.
struct SelectRowsLook {
  widgets::Style style;
  widgets::Style highlight_style;
  std::optional<std::string> highlight_symbol;
};
void draw_select_rows(widgets::Rect area, widgets::Buffer& buffer, widgets::ListState& state, std::size_t count,
                      const SelectRowsLook& look, const std::function<widgets::ListItem(std::size_t)>& row);

template <class T>
struct SelectRows {
  SharedItems<T> items;
  SelectRowsLook look;
  void draw(widgets::Rect area, widgets::Buffer& buffer, widgets::ListState& state) const {
    draw_select_rows(area, buffer, state, items->size(), look,
                     [this](std::size_t i) { return widgets::ListItem(select_row_line((*items)[i])); });
  }
};

// The frame around `content` (or the empty message when `empty`).
ui::Element select_box(const ThemeConfig& theme, ui::Element content, bool empty, std::string empty_message,
                       std::optional<widgets::Line> top_title, std::optional<widgets::Line> bottom_title);

template <class T>
ui::Element Select(ui::Hooks& hooks, SelectProps<T> props) {
  ui::State<widgets::ListState> own = hooks.use_state(widgets::ListState{});
  ui::State<widgets::ListState> state = props.state ? props.state : own;
  hooks.use_effect(props.selected_index, [&] {
    state.write([&](widgets::ListState& s) { s.select(props.selected_index); });
  });
  const ThemeConfig theme = use_theme(hooks);
  const SharedItems<T> items = props.items ? props.items : std::make_shared<const std::vector<T>>();
  const std::size_t count = items->size();
  const std::optional<std::size_t> selected = state.get().selected;
  if (clamped_selection(selected, count) != selected) {
    state.write_silent([&](widgets::ListState& s) { s.selected = clamped_selection(s.selected, count); });
  }
  use_scrollbar(hooks, count, state.get().selected);
  use_keys(hooks, props.is_editing,
           select_keys(state, count, [items, on_select = std::move(props.on_select), state] {
             std::optional<std::size_t> selected = state.get().selected;
             if (selected && *selected < items->size()) on_select((*items)[*selected]);
           }, props.help));
  ui::Element rows = ui::stateful_widget(
      SelectRows<T>{items, {theme.basic.text, theme.selected, std::move(props.highlight_symbol)}}, state,
      {.width = ui::percent(100), .height = ui::percent(100)});
  return select_box(theme, std::move(rows), count == 0, std::move(props.empty_message), std::move(props.top_title),
                    std::move(props.bottom_title));
}

}  // namespace scrivly
