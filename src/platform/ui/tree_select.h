#pragma once
// A selectable tree: TreeItem nodes, a TreeState (open nodes, selection, scroll) and the
// tree_select element that draws the visible nodes.
//
// A node is named by its path: the identifiers from the top level down to it. The visible
// nodes are the top level and the children of open nodes, depth first; the state keeps those
// of the last drawing, and the key operations (key_up, key_down, key_left, toggle_selected)
// step through them. The owner handles the keys and changes the state through its State
// handle; the drawing keeps the selected node in view.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/base/result.h"
#include "platform/ui/component.h"
#include "platform/ui/state.h"
#include "platform/widgets/block.h"
#include "platform/widgets/scrollbar.h"
#include "platform/widgets/text.h"

namespace scrivly::ui {

using TreePath = std::vector<std::string>;

struct TreeItem {
  std::string identifier;
  widgets::Line text;
  std::vector<TreeItem> children;

  static TreeItem leaf(std::string identifier, widgets::Line text);
  // Fails with "The children contain duplicate identifiers" when two children share one.
  static Result<TreeItem, std::string> with_children(std::string identifier, widgets::Line text,
                                                     std::vector<TreeItem> children);
};

// The same check for a top-level list.
Status<std::string> check_unique_identifiers(const std::vector<TreeItem>& items);

class TreeState {
 public:
  const TreePath& selected() const { return selected_; }
  const std::set<TreePath>& opened() const { return opened_; }
  std::size_t offset() const { return offset_; }
  // The visible nodes of the last drawing, in display order.
  const std::vector<TreePath>& visible() const { return visible_; }

  // Each returns true when it changed something.
  bool select(TreePath path);
  bool open(TreePath path);
  bool close(const TreePath& path);
  bool toggle(TreePath path);
  // Opens the selected node if it is closed, else closes it; nothing without a selection.
  bool toggle_selected();
  // Closes the selected node if it is open; otherwise selects its parent (a top-level node is
  // deselected). Nothing without a selection.
  bool key_left();
  // The previous visible node (nothing selected: the last; at the first: stays).
  bool key_up();
  // The next visible node (nothing selected: the first; at the last: stays).
  bool key_down();

  // Called by the drawing.
  void set_visible(std::vector<TreePath> visible) { visible_ = std::move(visible); }
  void set_offset(std::size_t offset) { offset_ = offset; }

  friend bool operator==(const TreeState&, const TreeState&) = default;

 private:
  std::optional<std::size_t> selected_index() const;

  std::set<TreePath> opened_;
  TreePath selected_;
  std::size_t offset_ = 0;
  std::vector<TreePath> visible_;
};

struct TreeSelectProps {
  std::vector<TreeItem> items{};
  State<TreeState> state{};
  std::optional<widgets::Block> block{};
  widgets::Style style{};            // the whole area and every row
  widgets::Style highlight_style{};  // over the selected row
  std::string highlight_symbol{};    // before the selected row; other rows indented by its width
  std::string node_closed_symbol = "▶ ";
  std::string node_open_symbol = "▼ ";
  std::string node_no_children_symbol = "  ";
  // Drawn over the right edge of the area (between the corners) when the visible nodes do
  // not fit.
  std::optional<widgets::Scrollbar> scrollbar{};
  Layout layout{};
};

class TreeSelect final : public StructComponent<TreeSelectProps> {
 public:
  void update(TreeSelectProps props, UpdateContext&) override { props_ = std::move(props); }
  void draw(DrawContext& ctx) override;
  Layout layout() const override { return props_.layout; }

 private:
  TreeSelectProps props_;
};

Element tree_select(TreeSelectProps props);

}  // namespace scrivly::ui
