/*
 * Keeps the selection and the open nodes as paths of identifiers, and draws the reachable part of
 * the tree as a flat list of rows. Each draw flattens the items, stores the row paths in the state
 * and shifts the offset to keep the selected row in view. Moving up and down works on the paths
 * stored by the latest draw, so it does nothing while that list is empty. Paths, unlike pointers
 * or row numbers, stay meaningful when items are rebuilt or nodes open and close.
 */
#include "platform/ui/tree_select.h"

#include <algorithm>
#include <unordered_set>

namespace scrivly::ui {

TreeItem TreeItem::leaf(std::string identifier, widgets::Line text) {
  return TreeItem{std::move(identifier), std::move(text), {}};
}

Result<TreeItem, std::string> TreeItem::with_children(std::string identifier, widgets::Line text,
                                                      std::vector<TreeItem> children) {
  // Duplicate siblings would share one path, and selecting or opening one would affect both. The
  // check runs before the children are moved.
  SCRIVLY_TRY(check_unique_identifiers(children));
  return TreeItem{std::move(identifier), std::move(text), std::move(children)};
}

// Compares one level only: the same identifier may appear under different parents, where the paths
// differ. An empty list passes.
Status<std::string> check_unique_identifiers(const std::vector<TreeItem>& items) {
  std::unordered_set<std::string> seen;
  for (const TreeItem& item : items)
    if (!seen.insert(item.identifier).second) return err(std::string("The children contain duplicate identifiers"));
  return Unit{};
}

// Also gives nullopt when the selected path is not among the rows last drawn, for instance because
// an ancestor was closed.
std::optional<std::size_t> TreeState::selected_index() const {
  if (selected_.empty()) return std::nullopt;
  auto it = std::find(visible_.begin(), visible_.end(), selected_);
  if (it == visible_.end()) return std::nullopt;
  return static_cast<std::size_t>(it - visible_.begin());
}

bool TreeState::select(TreePath path) {
  if (path == selected_) return false;
  selected_ = std::move(path);
  return true;
}

bool TreeState::open(TreePath path) {
  // The empty path stands for no selection, so it never enters the open set.
  if (path.empty()) return false;
  return opened_.insert(std::move(path)).second;
}

bool TreeState::close(const TreePath& path) { return opened_.erase(path) > 0; }

bool TreeState::toggle(TreePath path) {
  if (path.empty()) return false;
  if (opened_.count(path)) return close(path);
  return open(std::move(path));
}

bool TreeState::toggle_selected() { return toggle(selected_); }

// Closes the selected node if it is open, else selects its parent. From an open {a, b}, the first
// press closes it and the second selects {a}. On a closed top-level node the path becomes empty,
// which clears the selection.
bool TreeState::key_left() {
  if (selected_.empty()) return false;
  if (close(selected_)) return true;
  selected_.pop_back();
  return true;
}

bool TreeState::key_up() {
  if (visible_.empty()) return false;
  std::optional<std::size_t> i = selected_index();
  // Without a visible selection, up starts at the last row and down at the first. At either end
  // the index stays put, and select then returns false.
  std::size_t next = !i ? visible_.size() - 1 : (*i == 0 ? 0 : *i - 1);
  return select(visible_[next]);
}

bool TreeState::key_down() {
  if (visible_.empty()) return false;
  std::optional<std::size_t> i = selected_index();
  std::size_t next = !i ? 0 : std::min(*i + 1, visible_.size() - 1);
  return select(visible_[next]);
}

namespace {

// `item` points into the list being flattened, so a row is usable only while that list is
// unchanged.
struct FlatRow {
  const TreeItem* item;
  TreePath path;
  std::size_t depth;
};

// Walks in pre-order with one shared prefix, restored after each item. With {a} open and b inside
// it, the rows are {a} at depth 0 and {a, b} at depth 1. Descendants of a closed node are skipped
// but remain in the open set, so they reappear as they were.
void flatten(const std::vector<TreeItem>& items, const std::set<TreePath>& opened, TreePath& prefix,
             std::vector<FlatRow>& out) {
  for (const TreeItem& item : items) {
    prefix.push_back(item.identifier);
    out.push_back(FlatRow{&item, prefix, prefix.size() - 1});
    if (!item.children.empty() && opened.count(prefix)) flatten(item.children, opened, prefix, out);
    prefix.pop_back();
  }
}

}  // namespace

void TreeSelect::draw(DrawContext& ctx) {
  Rect area = ctx.area();
  widgets::Buffer& buf = ctx.buffer();
  buf.set_style(area, props_.style);
  Rect inner = area;
  if (props_.block) {
    props_.block->draw(area, buf);
    inner = props_.block->inner(area);
  }
  // A null handle cannot be read, so only the background and the block are drawn.
  if (!props_.state) return;

  std::vector<FlatRow> rows;
  TreePath prefix;
  props_.state.read([&](const TreeState& s) { flatten(props_.items, s.opened(), prefix, rows); });

  std::optional<std::size_t> selected;
  std::size_t offset = 0;
  // Stored silently, since a notification from here would ask for another frame after every draw.
  props_.state.write_silent([&](TreeState& s) {
    std::vector<TreePath> visible;
    visible.reserve(rows.size());
    for (const FlatRow& r : rows) visible.push_back(r.path);
    s.set_visible(std::move(visible));
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (!s.selected().empty() && rows[i].path == s.selected()) selected = i;
    // Keep the selected row in view, and the offset inside the rows.
    offset = std::min(s.offset(), rows.empty() ? 0 : rows.size() - 1);
    // With height 5, offset 0 and row 7 selected, the offset becomes 3 and rows 3 to 7 show. A
    // height of 0 is left out because it would push the offset past the selected row.
    if (selected && inner.height > 0) {
      if (*selected < offset) offset = *selected;
      if (*selected >= offset + inner.height) offset = *selected - inner.height + 1;
    }
    s.set_offset(offset);
  });

  const std::size_t symbol_width = widgets::Span(props_.highlight_symbol).width();
  for (std::size_t r = 0; r < inner.height && offset + r < rows.size(); ++r) {
    const FlatRow& row = rows[offset + r];
    std::uint16_t y = static_cast<std::uint16_t>(inner.y + r);
    Rect row_area{inner.x, y, inner.width, 1};
    bool is_selected = selected == offset + r;
    std::uint16_t x = inner.x;
    std::size_t room = inner.width;
    // Writes at x within the remaining room, then moves both on by the cells used, so later parts
    // of the row cannot run past the inner width.
    auto put = [&](std::string_view s, const widgets::Style& style) {
      std::uint16_t after = buf.set_stringn(x, y, s, room, style);
      room -= std::min<std::size_t>(room, static_cast<std::size_t>(after - x));
      x = after;
    };
    // Once some row is selected, the others get blanks as wide as the symbol, which keeps the text
    // aligned.
    if (selected) put(is_selected ? props_.highlight_symbol : std::string(symbol_width, ' '), props_.style);
    put(std::string(row.depth * 2, ' '), props_.style);
    const std::string& marker = row.item->children.empty() ? props_.node_no_children_symbol
                                : props_.state.read([&](const TreeState& s) { return s.opened().count(row.path) > 0; })
                                    ? props_.node_open_symbol
                                    : props_.node_closed_symbol;
    put(marker, props_.style);
    if (room > 0) x = buf.set_line(x, y, row.item->text, room);
    // Applied after the text, so that the highlight covers the whole row, including the cells
    // behind its end.
    if (is_selected) buf.set_style(row_area, props_.highlight_style);
  }

  // The bar leaves out the first and last rows of the area; the height test keeps `area.height -
  // 2` above zero.
  if (props_.scrollbar && rows.size() > inner.height && area.height > 2) {
    Rect bar_area{area.x, static_cast<std::uint16_t>(area.y + 1), area.width, static_cast<std::uint16_t>(area.height - 2)};
    props_.scrollbar->draw(bar_area, buf,
                           widgets::ScrollbarState{rows.size(), selected.value_or(offset), inner.height});
  }
}

Element tree_select(TreeSelectProps props) { return element<TreeSelect>(std::move(props)); }

}  // namespace scrivly::ui
