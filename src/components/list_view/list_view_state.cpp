/*
 * Moves a list's selection by one step, relying on the item count and wrap stored in the state;
 * the cell overloads run the same steps inside a write.
 */
#include "components/list_view/list_view_state.h"

namespace scrivly {

void select_prev(ListViewState& state) {
  if (state.item_count == 0) return;
  if (!state.selected) {
    state.selected = 0;
  } else if (*state.selected == 0) {
    if (state.wrap) state.selected = state.item_count - 1;
  } else {
    state.selected = *state.selected - 1;
  }
}

void select_next(ListViewState& state) {
  if (state.item_count == 0) return;
  if (!state.selected) {
    state.selected = 0;
  } else if (*state.selected + 1 < state.item_count) {
    state.selected = *state.selected + 1;
  } else if (state.wrap) {
    // A selection past a shrunken count also ends here: 7 of 5 items becomes 0.
    state.selected = 0;
  }
}

void select_prev(ui::State<ListViewState>& state) {
  state.write([](ListViewState& s) { select_prev(s); });
}

void select_next(ui::State<ListViewState>& state) {
  state.write([](ListViewState& s) { select_next(s); });
}

}  // namespace scrivly
