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
// An item becomes its row through select_row_line(item), found for the item's type.

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "hooks/use_keys.h"
#include "hooks/use_scrollbar.h"
#include "hooks/use_theme.h"
#include "platform/ui/ui.h"
#include "platform/widgets/list.h"

namespace scrivly {

template <class T>
struct SelectProps {
  std::optional<std::size_t> selected_index{};
  std::vector<T> items{};
  std::string empty_message{};
  std::optional<widgets::Line> top_title{};
  std::optional<widgets::Line> bottom_title{};
  ui::Handler<void(T)> on_select{};
  ui::State<widgets::ListState> state{};  // null: the list keeps its own
  std::optional<std::string> highlight_symbol{};
  bool is_editing = false;
};

// A colour's row: its text form, drawn in the colour itself.
widgets::Line select_row_line(const widgets::Color& color);

// The selection after Up or Down among `count` items.
std::optional<std::size_t> select_row_above(std::optional<std::size_t> selected, std::size_t count);
std::optional<std::size_t> select_row_below(std::optional<std::size_t> selected, std::size_t count);

// The list's keys over `count` rows in `state`; Enter runs `on_enter`.
KeyTable select_keys(ui::State<widgets::ListState> state, std::size_t count, ui::MoveFunction<void()> on_enter);
// The help pairs of those keys, for the page's help panel.
KeyShortcutInfo select_shortcuts();

// The frame with the rows (or the empty message) inside.
ui::Element select_box(const ThemeConfig& theme, std::vector<widgets::ListItem> rows, ui::State<widgets::ListState> state,
                       std::optional<std::string> highlight_symbol, std::string empty_message,
                       std::optional<widgets::Line> top_title, std::optional<widgets::Line> bottom_title);

template <class T>
ui::Element Select(ui::Hooks& hooks, SelectProps<T> props) {
  ui::State<widgets::ListState> own = hooks.use_state(widgets::ListState{});
  ui::State<widgets::ListState> state = props.state ? props.state : own;
  hooks.use_effect(props.selected_index, [&] {
    state.write([&](widgets::ListState& s) { s.select(props.selected_index); });
  });
  const ThemeConfig theme = use_theme(hooks);
  const std::size_t count = props.items.size();
  use_scrollbar(hooks, count, state.get().selected);
  std::vector<widgets::ListItem> rows;
  rows.reserve(count);
  for (const T& item : props.items) rows.emplace_back(select_row_line(item));
  use_keys(hooks, props.is_editing,
           select_keys(state, count, [items = std::move(props.items), on_select = std::move(props.on_select), state] {
             std::optional<std::size_t> selected = state.get().selected;
             if (selected && *selected < items.size()) on_select(items[*selected]);
           }));
  return select_box(theme, std::move(rows), state, std::move(props.highlight_symbol), std::move(props.empty_message),
                    std::move(props.top_title), std::move(props.bottom_title));
}

}  // namespace scrivly
