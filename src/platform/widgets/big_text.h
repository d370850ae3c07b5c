#pragma once
// Large text: every character drawn from its 8x8 glyph at quadrant pixel size, so each cell
// shows 2x2 pixels and one character takes 4 columns and 4 rows. Characters outside printable
// ASCII are blank.

#include <vector>

#include "platform/widgets/buffer.h"
#include "platform/widgets/text.h"

namespace scrivly::widgets {

class BigText {
 public:
  BigText() = default;
  explicit BigText(std::vector<Line> lines) : lines_(std::move(lines)) {}

  BigText& style(const Style& s) { style_ = s; return *this; }  // over the whole area
  BigText& alignment(Alignment a) { alignment_ = a; return *this; }  // for lines without their own

  void draw(Rect area, Buffer& buf) const;
  void operator()(Rect area, Buffer& buf) const { draw(area, buf); }

 private:
  std::vector<Line> lines_;
  Style style_;
  Alignment alignment_ = Alignment::Left;
};

}  // namespace scrivly::widgets
