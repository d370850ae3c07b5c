#pragma once
// A list of items (each one or more lines) with a highlighted selection that stays in view.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/widgets/block.h"
#include "platform/widgets/buffer.h"
#include "platform/widgets/text.h"

namespace scrivly::widgets {

// The position of a list: the selected item and the first item drawn.
struct ListState {
  std::optional<std::size_t> selected;
  std::size_t offset = 0;

  // Selects `index`; selecting none also scrolls back to the top.
  void select(std::optional<std::size_t> index) {
    selected = index;
    if (!index) offset = 0;
  }
  friend bool operator==(const ListState&, const ListState&) = default;
};

struct ListItem {
  Text content;
  Style style;  // over the item's whole rows, beneath its text

  ListItem() = default;
  ListItem(Text t, Style s = {}) : content(std::move(t)), style(s) {}
  ListItem(Line l, Style s = {}) : content(std::move(l)), style(s) {}
  ListItem(std::string text, Style s = {}) : content(Line(std::move(text))), style(s) {}
  ListItem(const char* text, Style s = {}) : content(Line(text)), style(s) {}

  std::uint16_t height() const { return static_cast<std::uint16_t>(std::min<std::size_t>(content.lines.size(), 0xffff)); }
};

// The first item to draw so that `selected` (already within the items) is in view in `rows` rows:
// the kept offset when the selection is visible from it, else the nearest offset that shows the
// selection (from its top when the selection is above, ending at the bottom edge when below).
// `height(i)` gives item i's rows.
template <class Height>
std::size_t scroll_offset_for(std::size_t offset, std::size_t count, std::optional<std::size_t> selected,
                              std::size_t rows, Height&& height) {
  if (count == 0) return 0;
  offset = std::min(offset, count - 1);
  if (!selected) return offset;
  std::size_t sel = *selected;
  if (sel < offset) return sel;
  std::size_t used = 0;
  for (std::size_t i = offset; i <= sel; ++i) used += height(i);
  while (used > rows && offset < sel) used -= height(offset++);
  return offset;
}

class List {
 public:
  List() = default;
  explicit List(std::vector<ListItem> items) : items_(std::move(items)) {}

  List& block(Block b) { block_ = std::move(b); return *this; }
  List& style(const Style& s) { style_ = s; return *this; }                     // whole area
  List& highlight_style(const Style& s) { highlight_style_ = s; return *this; }  // over the selected rows
  // Drawn before the selected item's first line while an item is selected; every other item is
  // then indented by the symbol's width.
  List& highlight_symbol(std::string s) { highlight_symbol_ = std::move(s); return *this; }

  std::size_t size() const { return items_.size(); }

  // Clamps state.selected to the last item and moves state.offset so the selection is in view
  // (an empty list leaves the state as it is), then draws.
  void draw(Rect area, Buffer& buf, ListState& state) const;
  void draw(Rect area, Buffer& buf) const {
    ListState none;
    draw(area, buf, none);
  }
  void operator()(Rect area, Buffer& buf, ListState& state) const { draw(area, buf, state); }
  void operator()(Rect area, Buffer& buf) const { draw(area, buf); }

 private:
  std::vector<ListItem> items_;
  std::optional<Block> block_;
  Style style_;
  Style highlight_style_;
  std::string highlight_symbol_;
};

}  // namespace scrivly::widgets
