#pragma once
// use_scrollbar: after the component and its children are drawn, a vertical scrollbar over the
// component's right edge, between its first and last row, when the content has more entries
// than the component has rows. Lengths and the position are counted in screens of the
// component's height. It never asks for a redraw of its own. Call it at every render.

#include <cstddef>
#include <optional>

#include "platform/ui/hooks.h"
#include "platform/widgets/buffer.h"

namespace scrivly {

// Draws the scrollbar of `content_length` entries at `position` over `area`.
void draw_content_scrollbar(widgets::Rect area, widgets::Buffer& buffer, std::size_t content_length,
                            std::optional<std::size_t> position);

void use_scrollbar(ui::Hooks& hooks, std::size_t content_length, std::optional<std::size_t> position);

}  // namespace scrivly
