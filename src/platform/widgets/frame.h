#pragma once
// The start shared by widgets that sit in an optional block.

#include <optional>

#include "platform/widgets/block.h"
#include "platform/widgets/buffer.h"
#include "platform/widgets/rect.h"
#include "platform/widgets/style.h"

namespace scrivly::widgets {

// Clips `area` to the buffer, fills it with `style` and draws `block` there. Gives the area left for
// the content (inside the block when there is one), or nothing when `area` lies outside the buffer.
std::optional<Rect> draw_frame(Rect area, Buffer& buf, const Style& style, const std::optional<Block>& block);

}  // namespace scrivly::widgets
