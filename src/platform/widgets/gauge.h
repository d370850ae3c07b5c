#pragma once
// A progress bar: the area filled from the left to `ratio` of its width, with a centred label.

#include <optional>

#include "platform/widgets/block.h"
#include "platform/widgets/buffer.h"
#include "platform/widgets/text.h"

namespace scrivly::widgets {

class Gauge {
 public:
  // Clamped to 0..1; not-a-number counts as 0.
  Gauge& ratio(double r);
  Gauge& label(Span l) { label_ = std::move(l); return *this; }  // default: the percentage, "42%"
  Gauge& block(Block b) { block_ = std::move(b); return *this; }
  Gauge& style(const Style& s) { style_ = s; return *this; }  // whole area
  // Over the bar's area; the filled cells show its colours swapped (its foreground as background).
  Gauge& gauge_style(const Style& s) { gauge_style_ = s; return *this; }

  double get_ratio() const { return ratio_; }

  void draw(Rect area, Buffer& buf) const;
  void operator()(Rect area, Buffer& buf) const { draw(area, buf); }

 private:
  double ratio_ = 0.0;
  std::optional<Span> label_;
  std::optional<Block> block_;
  Style style_;
  Style gauge_style_;
};

}  // namespace scrivly::widgets
