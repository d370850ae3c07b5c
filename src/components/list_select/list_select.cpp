#include "components/list_select/list_select.h"

namespace scrivly {

KeyTable list_movement_keys(ui::State<ListViewState> state, KeyTable extra) {
  using Kind = term::KeyCode::Kind;
  return std::move(extra)
      .on({Key::named(Kind::Up), Key::ch('k')}, [state]() mutable { select_prev(state); })
      .on({Key::named(Kind::Down), Key::ch('j')}, [state]() mutable { select_next(state); });
}

std::optional<std::size_t> selected_item(const ui::State<ListViewState>& state, std::size_t item_count) {
  std::optional<std::size_t> selected = state.get().selected;
  if (selected && *selected < item_count) return selected;
  return std::nullopt;
}

}  // namespace scrivly
