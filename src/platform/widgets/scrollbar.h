#pragma once
// A scrollbar along the right or bottom edge of an area: begin arrow, track, thumb, end arrow.
//
// Thumb placement, with T the track length (the edge less the arrows), V the viewport length
// (the state's, or the edge's length when that is 0), L the content length and p the position
// clamped to 0..L-1: the thumb runs from round(p * T / (L - 1 + V)) to round((p + V) * T /
// (L - 1 + V)) (halves up), at least one cell long and inside the track.

#include <cstddef>
#include <string_view>

#include "platform/widgets/buffer.h"

namespace scrivly::widgets {

enum class ScrollbarOrientation { VerticalRight, HorizontalBottom };

struct ScrollbarSymbols {
  std::string_view track, thumb, begin, end;
  static const ScrollbarSymbols DOUBLE_VERTICAL, DOUBLE_HORIZONTAL;
};
inline constexpr ScrollbarSymbols ScrollbarSymbols::DOUBLE_VERTICAL{"║", "█", "▲", "▼"};
inline constexpr ScrollbarSymbols ScrollbarSymbols::DOUBLE_HORIZONTAL{"═", "█", "◄", "►"};

struct ScrollbarState {
  std::size_t content_length = 0;
  std::size_t position = 0;
  std::size_t viewport_content_length = 0;  // 0: the length of the scrollbar's edge
  friend bool operator==(const ScrollbarState&, const ScrollbarState&) = default;
};

class Scrollbar {
 public:
  // The double-line symbols of the orientation; arrows shown.
  explicit Scrollbar(ScrollbarOrientation orientation = ScrollbarOrientation::VerticalRight);

  Scrollbar& symbols(const ScrollbarSymbols& s) { symbols_ = s; return *this; }
  Scrollbar& show_arrows(bool show) { arrows_ = show; return *this; }
  Scrollbar& style(const Style& s) { style_ = s; return *this; }  // beneath the parts' own styles
  Scrollbar& thumb_style(const Style& s) { thumb_style_ = s; return *this; }
  Scrollbar& track_style(const Style& s) { track_style_ = s; return *this; }

  // Nothing is drawn for an empty area or a content length of 0.
  void draw(Rect area, Buffer& buf, const ScrollbarState& state) const;
  void operator()(Rect area, Buffer& buf, const ScrollbarState& state) const { draw(area, buf, state); }

 private:
  ScrollbarOrientation orientation_;
  ScrollbarSymbols symbols_;
  bool arrows_ = true;
  Style style_;
  Style thumb_style_;
  Style track_style_;
};

}  // namespace scrivly::widgets
