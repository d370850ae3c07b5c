/*
 * Marking and help rows for the multi-select list, kept apart from its template because they don't
 * depend on the item type.
 */
#include "components/multi_list_select/multi_list_select.h"

#include <algorithm>

namespace scrivly {

void toggle_mark(const ui::State<ListViewState>& position, ui::State<MarkedItems>& marked) {
  const std::optional<std::size_t> selected = position.get().selected;
  if (!selected) return;
  marked.write([&](MarkedItems& m) {
    // erase returns how many it removed, so 0 means the index was unmarked and gets inserted.
    if (!m.erase(*selected)) m.insert(*selected);
  });
}

ListKeyHelp multi_list_default_help() {
  ListKeyHelp help = default_list_key_help();
  help.erase(std::remove_if(help.begin(), help.end(), [](const ListKeyRow& row) { return row.key == ListKey::Enter; }),
             help.end());
  return help;
}

KeyShortcutInfo multi_list_select_shortcuts(const ListKeyHelp& help) {
  // The handlers are empty because just the help pairs are taken from the result.
  return list_keys(help, {.down = [] {}, .up = [] {}, .enter = [] {}, .mark = [] {}}).shortcuts();
}

}  // namespace scrivly
