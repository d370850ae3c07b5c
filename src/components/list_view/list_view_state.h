#pragma once
// ListViewState: the position of a scrolling list, shared by the list, its owner's key handler
// and the page (kept in a framework state cell).

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/ui/state.h"

namespace scrivly {

struct ListViewState {
  std::optional<std::size_t> selected{};  // the highlighted item
  std::size_t item_count = 0;           // written by ListView at every draw
  std::size_t offset = 0;               // the first drawn item
  std::uint16_t first_item_cut = 0;     // cells of the item at `offset` scrolled off its top
  bool wrap = true;                     // written by ListView at every draw

  friend bool operator==(const ListViewState&, const ListViewState&) = default;
};

// The selection one step up or down: nothing changes without items; no selection becomes 0;
// the ends wrap around only with `wrap`.
void select_prev(ListViewState& state);
void select_next(ListViewState& state);

// The same through the state cell: the write marks the tree changed even when nothing moved.
void select_prev(ui::State<ListViewState>& state);
void select_next(ui::State<ListViewState>& state);

}  // namespace scrivly
