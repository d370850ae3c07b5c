#pragma once
// ListSelect: the one-choice list of records. The page builds the rows (`render_item`); the list
// decides the frame, the three states (spinner, rows, empty message) and the keys:
//   j or Down, k or Up   move the highlight (stopping at the first and last row; from no
//                        highlight both go to the first row)
//   Enter                on_select with a copy of the highlighted item (nothing without one)
// Keys act on presses only and only while `is_editing`; modifiers are not looked at.
//
// The position lives in the page's `state` when given, else in the list's own, which starts with
// `initial_selected`.

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "components/list_select/list_frame.h"
#include "components/list_view/list_view.h"
#include "hooks/list_keys.h"
#include "hooks/use_keys.h"
#include "hooks/use_theme.h"
#include "platform/ui/ui.h"

namespace scrivly {

template <class T>
struct ListSelectProps {
  std::vector<T> items{};
  ItemBuilder render_item{};
  ui::Handler<void(T)> on_select{};
  ui::State<ListViewState> state{};  // null: the list keeps its own
  std::optional<std::size_t> initial_selected{};
  bool is_editing = false;
  std::optional<widgets::Line> top_title{};
  std::optional<widgets::Line> bottom_title{};
  std::string empty_message{};
  bool loading = false;
  std::string loading_tip{};
  ListKeyHelp help = default_list_key_help();  // the page's wording of the keys' help rows
};

// The movement keys of the list components, then `extra` bindings (Enter, Space).
KeyTable list_movement_keys(ui::State<ListViewState> state, KeyTable extra);
// ListSelect's keys: the movement keys, then Enter running `on_enter`.
KeyTable list_select_keys(ui::State<ListViewState> state, ui::MoveFunction<void()> on_enter, const ListKeyHelp& help);
// The help pairs of the movement keys alone.
KeyShortcutInfo list_movement_shortcuts();
// The help pairs of ListSelect's keys, for the page's help panel.
KeyShortcutInfo list_select_shortcuts(const ListKeyHelp& help = default_list_key_help());

// The item at the selection, when the selection names one.
std::optional<std::size_t> selected_item(const ui::State<ListViewState>& state, std::size_t item_count);

template <class T>
ui::Element ListSelect(ui::Hooks& hooks, ListSelectProps<T> props) {
  const ThemeConfig theme = use_theme(hooks);
  ui::State<ListViewState> own =
      hooks.use_state_with([&] { return ListViewState{.selected = props.initial_selected}; });
  ui::State<ListViewState> state = props.state ? props.state : own;
  const std::size_t count = props.items.size();
  use_keys(hooks, props.is_editing,
           list_select_keys(state, [items = std::move(props.items), on_select = std::move(props.on_select), state] {
             if (auto i = selected_item(state, items.size())) on_select(items[*i]);
           }, props.help));
  return list_frame(theme, list_frame_props(props, count, state));
}

}  // namespace scrivly
