/*
 * Builds the key tables of the list components and checks the selection they move. Key handlers
 * and drawing share one `ListViewState` handle, so a movement shows in the list.
 */
#include "components/list_select/list_select.h"

namespace scrivly {

KeyTable list_movement_keys(ui::State<ListViewState> state, KeyTable extra) {
  using Kind = term::KeyCode::Kind;
  KeyTable table = KeyTable()
                       .on({Key::named(Kind::Down), Key::ch('j')}, "选择下一个", "J / ▼", [state]() mutable { select_next(state); })
                       .on({Key::named(Kind::Up), Key::ch('k')}, "选择上一个", "K / ▲", [state]() mutable { select_prev(state); });
  // Appended last, so the extra bindings follow the movement keys.
  table.append(std::move(extra));
  return table;
}

KeyTable list_select_keys(ui::State<ListViewState> state, ui::MoveFunction<void()> on_enter, const ListKeyHelp& help) {
  return list_keys(help, {.down = [state]() mutable { select_next(state); },
                          .up = [state]() mutable { select_prev(state); },
                          .enter = std::move(on_enter)});
}

KeyShortcutInfo list_movement_shortcuts() { return list_movement_keys({}, {}).shortcuts(); }

// The null state and handler are enough here, as only the help rows are taken.
KeyShortcutInfo list_select_shortcuts(const ListKeyHelp& help) { return list_select_keys({}, {}, help).shortcuts(); }

std::optional<std::size_t> selected_item(const ui::State<ListViewState>& state, std::size_t item_count) {
  std::optional<std::size_t> selected = state.get().selected;
  // The selection may outlast a longer list: index 4 with 3 items gives nothing, so the caller
  // never indexes past the end.
  if (selected && *selected < item_count) return selected;
  return std::nullopt;
}

}  // namespace scrivly
