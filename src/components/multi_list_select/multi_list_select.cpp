#include "components/multi_list_select/multi_list_select.h"

namespace scrivly {

void toggle_mark(const ui::State<ListViewState>& position, ui::State<MarkedItems>& marked) {
  const std::optional<std::size_t> selected = position.get().selected;
  if (!selected) return;
  marked.write([&](MarkedItems& m) {
    if (!m.erase(*selected)) m.insert(*selected);
  });
}

}  // namespace scrivly
