#include "components/list_view/list_layout.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace scrivly {

namespace {

using Cells = std::int64_t;  // signed, so "space left" can run below zero

std::uint16_t to_cells(Cells n) { return static_cast<std::uint16_t>(std::clamp<Cells>(n, 0, 0xffff)); }

// The tables of one layout: padding per index, built items not placed, placed items.
class ListLayout {
 public:
  ListLayout(ListViewState& state, std::size_t count, std::uint16_t main_size, std::uint16_t padding,
             const BuildItem& build)
      : state_(state), count_(count), main_(main_size), padding_(padding), build_(build) {}

  std::vector<PlacedItem> run() {
    selected_ = state_.selected.value_or(0);
    fill_padding_table();
    check_offset();
    if (!(state_.offset < count_ && forward_pass())) backward_pass();
    if (padding_of(selected_) > 0) place_trailing_items();
    return placed_in_order();
  }

 private:
  Cells padding_of(std::size_t i) const {
    auto it = padding_table_.find(i);
    return it == padding_table_.end() ? padding_ : it->second;
  }

  // Item i from the cache, else freshly built.
  BuiltItem ask(std::size_t i) {
    auto it = cache_.find(i);
    if (it == cache_.end()) return build_(i);
    BuiltItem item = std::move(it->second);
    cache_.erase(it);
    return item;
  }

  Cells size_of(std::size_t i) {
    auto it = cache_.find(i);
    if (it == cache_.end()) it = cache_.emplace(i, build_(i)).first;
    return it->second.size;
  }

  void place(std::size_t i, BuiltItem item, ItemCut cut = {}) {
    placed_[i] = PlacedItem{i, std::move(item.widget), item.size, cut};
  }

  // The first and last items get a smaller padding when there is less than the padding above or
  // below them. Sizes measured here are not kept.
  void fill_padding_table() {
    if (padding_ == 0) return;
    Cells total = 0;
    for (std::size_t i = 0; total < padding_ && i < count_; ++i) {
      padding_table_[i] = total;
      total += build_(i).size;
    }
    total = 0;
    for (std::size_t i = count_; total < padding_ && i > 0; --i) {
      padding_table_[i - 1] = total;
      total += build_(i - 1).size;
    }
  }

  // A selection above the first drawn item (or on a cut first item) becomes the first drawn item,
  // with the padding before it in view.
  void check_offset() {
    Cells wanted = padding_of(selected_);
    std::size_t k = selected_;
    Cells cut = 0;
    while (wanted != 0) {
      Cells h = size_of(k);
      wanted = std::max<Cells>(wanted - h, 0);
      if (wanted > 0) cut = std::max<Cells>(h - wanted, 0);
      if (k == 0) break;
      --k;
    }
    if (k < state_.offset || (k == state_.offset && state_.first_item_cut > 0)) {
      state_.offset = k;
      state_.first_item_cut = to_cells(cut);
    }
  }

  // Fills the view downwards from the kept offset. False when the selection (with its padding)
  // does not fit in that view.
  bool forward_pass() {
    Cells left = main_;
    bool found = false;
    for (std::size_t i = state_.offset;; ++i) {
      BuiltItem item = ask(i);
      const bool first = i == state_.offset;
      const Cells visible = first ? std::max<Cells>(Cells{item.size} - state_.first_item_cut, 0) : item.size;
      if (!found && visible >= std::max<Cells>(left - padding_of(i), 0)) {
        cache_.emplace(i, std::move(item));
        return false;
      }
      if (i == selected_) found = true;
      ItemCut cut;
      if (left < visible) {
        cut = {ItemCut::Side::Bottom, to_cells(visible - left)};
      } else if (first && state_.first_item_cut > 0) {
        cut = {ItemCut::Side::Top, state_.first_item_cut};
      }
      place(i, std::move(item), cut);
      const bool full = left <= visible;
      left -= visible;
      if (full || i + 1 == count_) {
        return found;
      }
    }
  }

  // Fills the view upwards from the selection, so that it ends at the bottom edge (less its
  // padding); the topmost item may be cut at its top.
  void backward_pass() {
    for (auto& [index, placed] : placed_) cache_.emplace(index, BuiltItem{std::move(placed.widget), placed.size});
    placed_.clear();
    Cells left = std::max<Cells>(Cells{main_} - padding_of(selected_), 0);
    for (std::size_t i = selected_ + 1; i-- > 0;) {
      BuiltItem item = ask(i);
      const Cells h = item.size;
      if (left == h) {
        state_.offset = i;
        state_.first_item_cut = 0;
        place(i, std::move(item));
        return;
      }
      if (left < h) {
        state_.offset = i;
        state_.first_item_cut = to_cells(h - left);
        // A selected item larger than the view shows its beginning.
        place(i, std::move(item), {i == selected_ ? ItemCut::Side::Bottom : ItemCut::Side::Top, to_cells(h - left)});
        return;
      }
      place(i, std::move(item));
      left -= h;
    }
  }

  void place_trailing_items() {
    Cells room = padding_of(selected_);
    for (std::size_t i = selected_ + 1; i < count_; ++i) {
      BuiltItem item = ask(i);
      const Cells h = item.size;
      place(i, std::move(item), h <= room ? ItemCut{} : ItemCut{ItemCut::Side::Bottom, to_cells(h - room)});
      if (room <= h) return;
      room -= h;
    }
  }

  // From the offset on, as far as the placed items run without a gap.
  std::vector<PlacedItem> placed_in_order() {
    std::vector<PlacedItem> out;
    out.reserve(placed_.size());
    for (std::size_t i = state_.offset; out.size() < placed_.size(); ++i) {
      auto it = placed_.find(i);
      if (it == placed_.end()) break;
      out.push_back(std::move(it->second));
    }
    return out;
  }

  ListViewState& state_;
  const std::size_t count_;
  const Cells main_;
  const Cells padding_;
  const BuildItem& build_;
  std::size_t selected_ = 0;
  std::unordered_map<std::size_t, Cells> padding_table_;
  std::unordered_map<std::size_t, BuiltItem> cache_;
  std::unordered_map<std::size_t, PlacedItem> placed_;
};

}  // namespace

std::vector<PlacedItem> layout_list_items(ListViewState& state, std::size_t item_count, std::uint16_t main_size,
                                          std::uint16_t selection_padding, const BuildItem& build) {
  if (item_count == 0) return {};
  // A list that shrank under its selection keeps the last item selected.
  if (state.selected && *state.selected >= item_count) state.selected = item_count - 1;
  return ListLayout(state, item_count, main_size, selection_padding, build).run();
}

}  // namespace scrivly
