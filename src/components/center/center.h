#pragma once
// Center: its children in a box of `width` by `height`, in the middle of the parent's area. The
// children are stacked top to bottom inside the box, and the group is centred vertically there.
// A size larger than the area gives a box as large as the area in that direction.

#include <vector>

#include "platform/ui/ui.h"

namespace scrivly {

struct CenterProps {
  ui::Dimension width = ui::percent(100);
  ui::Dimension height = ui::percent(100);
  std::vector<ui::Element> children{};
};

ui::Element Center(ui::Hooks& hooks, CenterProps props);

}  // namespace scrivly
