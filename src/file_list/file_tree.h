#pragma once
// FileTree: the novel file tree in a bordered box, folders opened and closed with the keys, a
// chosen file reported by its path. With no items it shows `empty_message` in the middle.
// The tree's state (open folders, selection) lives as long as the component and survives new
// items.

#include <optional>
#include <string>
#include <vector>

#include "file_list/file_list.h"
#include "hooks/use_keys.h"
#include "platform/term/event.h"
#include "platform/ui/handler.h"
#include "platform/ui/state.h"
#include "platform/ui/tree_select.h"
#include "platform/ui/ui.h"
#include "platform/widgets/text.h"

namespace scrivly {

struct FileTreeProps {
  std::vector<FileNode> items{};
  std::string empty_message{};
  std::optional<widgets::Line> top_title{};
  std::optional<widgets::Line> bottom_title{};
  ui::Handler<void(std::string)> on_select{};  // the id of a chosen file
  bool is_active = false;
};

ui::Element FileTree(ui::Hooks& hooks, FileTreeProps props);

// The tree's keys: Enter, Right or l toggles the selected node and, when its id names a regular
// file, calls on_select with it; Left or h closes the node or goes to its parent; Up or k and
// Down or j move through the visible nodes.
KeyTable file_tree_keys(ui::State<ui::TreeState> state, ui::Handler<void(std::string)> on_select);
// The help pairs of those keys.
KeyShortcutInfo file_tree_shortcuts();

// The tree widget's items for the nodes (identifiers: the ids; text: the labels).
std::vector<ui::TreeItem> file_tree_items(const std::vector<FileNode>& nodes);

}  // namespace scrivly
