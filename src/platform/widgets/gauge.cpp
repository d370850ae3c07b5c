/*
 * Draws a progress bar in layers: frame, bar style, filled cells, then the label, which must come
 * last because the fill writes spaces over its cells.
 */
#include "platform/widgets/gauge.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/widgets/frame.h"

namespace scrivly::widgets {

Gauge& Gauge::ratio(double r) {
  ratio_ = std::isnan(r) ? 0.0 : std::clamp(r, 0.0, 1.0);
  return *this;
}

void Gauge::draw(Rect area, Buffer& buf) const {
  const std::optional<Rect> frame = draw_frame(area, buf, style_, block_);
  if (!frame) return;
  const Rect inner = *frame;
  if (inner.is_empty()) return;
  buf.set_style(inner, gauge_style_);

  // Halves round up: width 10 at ratio 0.25 gives 2.5, so 3 cells.
  const auto filled = static_cast<std::uint16_t>(std::lround(inner.width * ratio_));
  // A colour the gauge style leaves unset swaps in as Reset.
  const Color fill_fg = gauge_style_.bg.value_or(Color::Reset);
  const Color fill_bg = gauge_style_.fg.value_or(Color::Reset);
  for (std::uint16_t y = inner.top(); y < inner.bottom(); ++y) {
    for (std::uint16_t x = inner.left(); x < inner.left() + filled; ++x) {
      buf.set_string(x, y, " ", Style{}.with_fg(fill_fg).with_bg(fill_bg));
    }
  }
  Span label = label_ ? *label_ : Span(std::to_string(std::lround(ratio_ * 100)) + "%");
  const std::size_t width = std::min<std::size_t>(label.width(), inner.width);
  // Width 10 with a label of 3 leaves 7, so the label starts 3 cells in.
  const auto x = static_cast<std::uint16_t>(inner.x + (inner.width - width) / 2);
  const auto y = static_cast<std::uint16_t>(inner.y + inner.height / 2);
  buf.set_span(x, y, label, width);
}

}  // namespace scrivly::widgets
