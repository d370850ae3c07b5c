#pragma once
// The box of a list row on the network pages: plain borders, two columns of padding left and
// right, filled with `style` when given.

#include <optional>

#include "platform/widgets/buffer.h"
#include "platform/widgets/style.h"

namespace scrivly {

// Draws the box over `area`; returns the area inside it.
widgets::Rect draw_row_box(widgets::Rect area, widgets::Buffer& buffer, std::optional<widgets::Style> style);

}  // namespace scrivly
