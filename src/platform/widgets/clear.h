#pragma once
// Blanks every cell of its area (for drawing a dialog over what lies beneath).

#include "platform/widgets/buffer.h"

namespace scrivly::widgets {

struct Clear {
  void draw(Rect area, Buffer& buf) const { buf.clear(area); }
  void operator()(Rect area, Buffer& buf) const { draw(area, buf); }
};

}  // namespace scrivly::widgets
