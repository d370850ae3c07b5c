#pragma once
// Which items a list shows, and how much of the first and last is cut off, so that the selected
// item stays in view while scrolling as little as possible. Items are asked for one at a time,
// only as far as needed to fill the view (plus the size queries of a non-zero selection padding).
//
// The scroll position lives in the ListViewState: `offset` and `first_item_cut` are corrected
// here and persist to the next draw, which is what makes scrolling incremental. Moving down past
// the bottom edge advances the view only until the selected item ends at the edge, so the first
// visible item may show only its lower part.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "components/list_view/list_item.h"
#include "components/list_view/list_view_state.h"
#include "platform/ui/move_function.h"

namespace scrivly {

struct ItemCut {
  enum class Side : std::uint8_t { None, Top, Bottom };
  Side side = Side::None;
  std::uint16_t amount = 0;

  friend bool operator==(const ItemCut&, const ItemCut&) = default;
};

struct PlacedItem {
  std::size_t index = 0;
  ItemWidget widget;
  std::uint16_t size = 0;  // the full size, before the cut
  ItemCut cut;

  // The cells of the item that are shown.
  std::uint16_t visible() const { return static_cast<std::uint16_t>(size - std::min(size, cut.amount)); }
};

// Builds item i (called with indexes below the item count only).
using BuildItem = ui::MoveFunction<BuiltItem(std::size_t)>;

// Lays out `item_count` items in `main_size` cells, keeping `selection_padding` cells of the
// neighbouring items visible around the selection. Updates state.offset and
// state.first_item_cut, and moves a selection at or beyond the item count to the last item.
// Returns the placed items in order, starting at state.offset. Nothing with no items.
std::vector<PlacedItem> layout_list_items(ListViewState& state, std::size_t item_count, std::uint16_t main_size,
                                          std::uint16_t selection_padding, const BuildItem& build);

}  // namespace scrivly
