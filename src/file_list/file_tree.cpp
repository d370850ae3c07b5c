/*
 * Shows the novel tree and reports the file chosen in it. The nodes become tree-widget items, the
 * key handlers change a tree state kept by the component, and the widget draws from that same
 * state. Node ids are full paths, so the last id of the selection is the path that is checked on
 * disk and handed to on_select.
 */
#include "file_list/file_tree.h"

#include <sys/stat.h>

#include <algorithm>
#include <utility>

#include "hooks/use_keys.h"
#include "hooks/use_theme.h"
#include "platform/widgets/block.h"
#include "platform/widgets/paragraph.h"

namespace scrivly {

namespace {

// Asks the disk at the moment of the key press, links followed, so a file removed since the scan
// is not reported.
bool names_regular_file(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

widgets::Block tree_block(const ThemeConfig& theme, const FileTreeProps& props) {
  widgets::Block block = widgets::Block::bordered().border_style(theme.basic.border);
  if (props.top_title) block.title(*props.top_title);
  if (props.bottom_title) block.title_bottom(*props.bottom_title);
  return block;
}

ui::Element empty_tree(const ThemeConfig& theme, const FileTreeProps& props) {
  widgets::Block block = tree_block(theme, props);
  widgets::Paragraph message(widgets::Text(widgets::Line(props.empty_message,
                                                         widgets::Style().with_fg(theme.colors.warningColor))));
  message.wrap(widgets::Wrap{.trim = true});
  // The block and the message are moved into the draw function because theme and props are only
  // borrowed for this call.
  return ui::draw_with(
      [block = std::move(block), message = std::move(message)](ui::Rect area, widgets::Buffer& buffer) {
        block.draw(area, buffer);
        const ui::Rect inner = block.inner(area);
        // Takes half the inner width and at most 5 rows, centred with halves rounded down: an
        // inner area of 41 by 20 gives width 20 at x + 10 and height 5 at y + 7. The limit to
        // inner.height keeps the later subtraction from going below zero.
        const auto width = static_cast<std::uint16_t>(inner.width / 2);
        const auto height = std::min<std::uint16_t>(5, inner.height);
        message.draw({static_cast<std::uint16_t>(inner.x + (inner.width - width) / 2),
                      static_cast<std::uint16_t>(inner.y + (inner.height - height) / 2), width, height},
                     buffer);
      },
      {.width = ui::percent(100), .height = ui::percent(100)});
}

}  // namespace

std::vector<ui::TreeItem> file_tree_items(const std::vector<FileNode>& nodes) {
  std::vector<ui::TreeItem> items;
  items.reserve(nodes.size());
  for (const FileNode& node : nodes) {
    // The kind of a node is told by its children alone, as the scan keeps no empty folders; an
    // empty folder node would become a leaf.
    if (node.children.empty()) {
      items.push_back(ui::TreeItem::leaf(node.id, widgets::Line(node.label)));
    } else {
      // Ids are full paths, so siblings never share one.
      items.push_back(*ui::TreeItem::with_children(node.id, widgets::Line(node.label), file_tree_items(node.children)));
    }
  }
  return items;
}

KeyTable file_tree_keys(ui::State<ui::TreeState> state, ui::Handler<void(std::string)> on_select) {
  using Kind = term::KeyCode::Kind;
  return KeyTable()
      .on({Key::named(Kind::Enter), Key::named(Kind::Right), Key::ch('l')}, "展开文件夹", "L / ► / Enter",
          [state, on_select = std::move(on_select)]() mutable {
            // The selection is the chain of ids from the top level down, so back() is the selected
            // node. It is copied before the toggle, and the same node is then tested and reported.
            const ui::TreePath selected = state.get().selected();
            if (selected.empty()) return;
            // Toggling is done for files as well as folders; the check below decides whether
            // on_select also runs, so a folder only opens or closes.
            state.write([](ui::TreeState& tree) { tree.toggle_selected(); });
            if (names_regular_file(selected.back())) on_select(selected.back());
          })
      .on({Key::named(Kind::Left), Key::ch('h')}, "折叠文件夹", "H / ◄",
          [state]() mutable { state.write([](ui::TreeState& tree) { tree.key_left(); }); })
      .on({Key::named(Kind::Down), Key::ch('j')}, "选择下一个", "J / ▼",
          [state]() mutable { state.write([](ui::TreeState& tree) { tree.key_down(); }); })
      .on({Key::named(Kind::Up), Key::ch('k')}, "选择上一个", "K / ▲",
          [state]() mutable { state.write([](ui::TreeState& tree) { tree.key_up(); }); });
}

// Nothing is selected or reported here, so an empty state and handler are enough to get the help
// pairs.
KeyShortcutInfo file_tree_shortcuts() { return file_tree_keys({}, {}).shortcuts(); }

ui::Element FileTree(ui::Hooks& hooks, FileTreeProps props) {
  ui::State<ui::TreeState> state = hooks.use_state(ui::TreeState{});
  const ThemeConfig theme = use_theme(hooks);
  // This moves on_select out of props; the code below reads just the items, the titles and the
  // message. It also comes before the early return, so the keys are registered with an empty tree
  // too.
  use_keys(hooks, props.is_active, file_tree_keys(state, std::move(props.on_select)));
  if (props.items.empty()) return empty_tree(theme, props);
  widgets::Scrollbar scrollbar(widgets::ScrollbarOrientation::VerticalRight);
  scrollbar.symbols(widgets::ScrollbarSymbols::DOUBLE_VERTICAL);
  return ui::tree_select({.items = file_tree_items(props.items),
                          .state = state,
                          .block = tree_block(theme, props),
                          .style = theme.basic.text,
                          .highlight_style = theme.selected,
                          .scrollbar = scrollbar,
                          .layout = {.width = ui::percent(100), .height = ui::percent(100)}});
}

}  // namespace scrivly
