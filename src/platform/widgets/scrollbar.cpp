/*
 * Draws a bar one cell thick, addressing cells by their index along the edge, from the top or
 * left. Arrows take the end indexes and the track those between; the thumb is worked out in track
 * cells and offset by the arrow when drawn.
 */
#include "platform/widgets/scrollbar.h"

#include <algorithm>

namespace scrivly::widgets {
namespace {

// round(a * b / c) with halves up, in whole numbers (c > 0).
std::size_t scaled(std::size_t a, std::size_t b, std::size_t c) {
  // The 128-bit product keeps large lengths from overflowing. Adding c before dividing by 2c
  // rounds halves up: 5 * 1 / 2 gives 12 / 4 = 3.
  unsigned __int128 num = static_cast<unsigned __int128>(a) * b * 2 + c;
  return static_cast<std::size_t>(num / (static_cast<unsigned __int128>(c) * 2));
}

}  // namespace

Scrollbar::Scrollbar(ScrollbarOrientation orientation)
    : orientation_(orientation),
      symbols_(orientation == ScrollbarOrientation::VerticalRight ? ScrollbarSymbols::DOUBLE_VERTICAL
                                                                   : ScrollbarSymbols::DOUBLE_HORIZONTAL) {}

void Scrollbar::draw(Rect area, Buffer& buf, const ScrollbarState& state) const {
  // Clipping comes first, so an area reaching past the buffer gets its bar on the last visible
  // column or row.
  area = area.intersection(buf.area());
  if (area.is_empty() || state.content_length == 0) return;
  const bool vertical = orientation_ == ScrollbarOrientation::VerticalRight;
  const std::size_t length = vertical ? area.height : area.width;
  auto put = [&](std::size_t i, std::string_view symbol, const Style& part) {
    std::uint16_t x = vertical ? static_cast<std::uint16_t>(area.right() - 1) : static_cast<std::uint16_t>(area.x + i);
    std::uint16_t y = vertical ? static_cast<std::uint16_t>(area.y + i) : static_cast<std::uint16_t>(area.bottom() - 1);
    buf.set_string(x, y, symbol, style_.patch(part));
  };

  const std::size_t arrow = arrows_ ? 1 : 0;
  // With arrows, a length of 1 shows just the begin arrow and a length of 2 leaves no track.
  std::size_t track = length > 2 * arrow ? length - 2 * arrow : 0;
  if (arrows_) {
    put(0, symbols_.begin, Style{});
    if (length > 1) put(length - 1, symbols_.end, Style{});
  }
  if (track == 0) return;

  const std::size_t viewport = state.viewport_content_length != 0 ? state.viewport_content_length : length;
  const std::size_t last = state.content_length - 1;
  const std::size_t position = std::min(state.position, last);
  // At the last position, position + viewport equals span, so the thumb ends exactly at the
  // track's end. With content 100, viewport 20 and track 18, it covers cells 0 to 2 at the start
  // and 15 to 17 at the end.
  const std::size_t span = last + viewport;
  std::size_t thumb_start = std::min(scaled(position, track, span), track - 1);
  std::size_t thumb_end = std::min(scaled(position + viewport, track, span), track);
  // Long content can round the thumb away: content 1000, viewport 10 and track 8 give 0 to 0,
  // widened here to one cell. The cap at track - 1 above leaves room for it.
  if (thumb_end <= thumb_start) thumb_end = thumb_start + 1;

  for (std::size_t i = 0; i < track; ++i) {
    bool thumb = i >= thumb_start && i < thumb_end;
    put(arrow + i, thumb ? symbols_.thumb : symbols_.track, thumb ? thumb_style_ : track_style_);
  }
}

}  // namespace scrivly::widgets
