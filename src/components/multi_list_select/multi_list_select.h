#pragma once
// MultiListSelect: a list in which the user marks several items and hands them over together.
// It looks and moves like ListSelect (j/Down, k/Up); besides:
//   Space (or a line feed)  marks or unmarks the highlighted row's index
//   Enter                   on_select with copies of the marked items, in index order (an
//                           empty list when nothing is marked); the marks stay
// Marks belong to indexes, not items; marks past the end of `items` are passed over. The marks
// live in the page's `marked` state when given (its row builder draws them), else in the list's
// own set. Keys act on presses only and only while `is_editing`.

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "components/list_select/list_frame.h"
#include "components/list_select/list_select.h"
#include "hooks/list_keys.h"
#include "hooks/use_keys.h"
#include "hooks/use_theme.h"
#include "platform/ui/ui.h"

namespace scrivly {

using MarkedItems = std::set<std::size_t>;

// The moves' rows of ListSelect; Enter and Space are not listed.
ListKeyHelp multi_list_default_help();
// The help pairs of the list's keys as `help` words them.
KeyShortcutInfo multi_list_select_shortcuts(const ListKeyHelp& help);

template <class T>
struct MultiListSelectProps {
  std::vector<T> items{};
  ItemBuilder render_item{};
  ui::Handler<void(std::vector<T>)> on_select{};
  ui::State<MarkedItems> marked{};  // null: the list keeps its own
  bool is_editing = false;
  std::optional<widgets::Line> top_title{};
  std::optional<widgets::Line> bottom_title{};
  std::string empty_message{};
  bool loading = false;
  std::string loading_tip{};
  ListKeyHelp help = multi_list_default_help();  // the page's wording of the keys' help rows
};

// Space on the list: the highlighted index's mark toggled (nothing without a highlight).
void toggle_mark(const ui::State<ListViewState>& position, ui::State<MarkedItems>& marked);

// Copies of the marked items, in index order; marks past the end are passed over.
template <class T>
std::vector<T> marked_items(const std::vector<T>& items, const MarkedItems& marked) {
  std::vector<T> out;
  for (std::size_t i : marked)
    if (i < items.size()) out.push_back(items[i]);
  return out;
}

template <class T>
ui::Element MultiListSelect(ui::Hooks& hooks, MultiListSelectProps<T> props) {
  const ThemeConfig theme = use_theme(hooks);
  ui::State<ListViewState> position = hooks.use_state(ListViewState{});
  ui::State<MarkedItems> own_marks = hooks.use_state(MarkedItems{});
  ui::State<MarkedItems> marked = props.marked ? props.marked : own_marks;
  const std::size_t count = props.items.size();
  use_keys(hooks, props.is_editing,
           list_keys(props.help, {.down = [position]() mutable { select_next(position); },
                                  .up = [position]() mutable { select_prev(position); },
                                  .enter =
                                      [items = std::move(props.items), on_select = std::move(props.on_select), marked] {
                                        on_select(marked.read([&](const MarkedItems& m) { return marked_items(items, m); }));
                                      },
                                  .mark = [position, marked]() mutable { toggle_mark(position, marked); }}));
  return list_frame(theme, list_frame_props(props, count, position));
}

}  // namespace scrivly
