#pragma once
// ListView: the scrolling list that ListSelect and MultiListSelect show their rows in. It holds
// no items: it knows how many there are and asks the item builder for one item at a time, only
// for those needed to fill the view (see list_layout.h for how it scrolls). Without a state
// handle it draws nothing at all; with no items, only the base style and the block.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "components/list_view/list_item.h"
#include "components/list_view/list_layout.h"
#include "components/list_view/list_view_state.h"
#include "platform/ui/component.h"
#include "platform/ui/state.h"
#include "platform/widgets/block.h"

namespace scrivly {

struct ListViewProps {
  std::optional<widgets::Block> block{};  // drawn first; the items go inside it
  ItemBuilder item_builder{};
  widgets::Style style{};                 // over the whole area
  ui::State<ListViewState> state{};       // a null handle: nothing is drawn
  std::size_t item_count = 0;
  std::uint16_t selection_padding = 0;    // cells of the neighbours kept in view around the selection
  ListAxis axis = ListAxis::Vertical;
  bool wrap = false;                      // copied into the state at every draw
};

// Draws one list into `area` of `buffer`: the block, then the items the layout places. The
// state's item count, wrap, offset and cut are written without asking for another frame.
void draw_list_view(const ListViewProps& props, widgets::Rect area, widgets::Buffer& buffer);

// Draws placed items one after the other along `axis` from the start of `area`; a cut item is
// drawn whole into a scratch buffer and only its visible part is copied.
void draw_placed_items(const std::vector<PlacedItem>& placed, ListAxis axis, widgets::Rect area,
                       const widgets::Style& style, widgets::Buffer& buffer);

class ListView final : public ui::StructComponent<ListViewProps> {
 public:
  void update(ListViewProps props, ui::UpdateContext&) override { props_ = std::move(props); }
  void draw(ui::DrawContext& ctx) override;

 private:
  ListViewProps props_;
};

ui::Element list_view(ListViewProps props);

}  // namespace scrivly
