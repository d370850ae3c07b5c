#pragma once
// A rectangle of terminal cells. Coordinates are 16-bit; right() and bottom() are exclusive and
// saturate at 65535, so a rectangle never reaches past the coordinate range.

#include <algorithm>
#include <cstdint>

namespace scrivly::widgets {

struct Margin {
  std::uint16_t horizontal = 0;  // columns removed on the left and on the right
  std::uint16_t vertical = 0;    // rows removed at the top and at the bottom
};

struct Rect {
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  std::uint16_t width = 0;
  std::uint16_t height = 0;

  constexpr std::uint16_t left() const { return x; }
  constexpr std::uint16_t top() const { return y; }
  constexpr std::uint16_t right() const { return static_cast<std::uint16_t>(std::min<unsigned>(x + width, 0xffff)); }
  constexpr std::uint16_t bottom() const { return static_cast<std::uint16_t>(std::min<unsigned>(y + height, 0xffff)); }
  constexpr std::uint32_t area() const { return std::uint32_t{width} * height; }
  constexpr bool is_empty() const { return width == 0 || height == 0; }

  constexpr bool contains(std::uint16_t px, std::uint16_t py) const {
    return px >= left() && px < right() && py >= top() && py < bottom();
  }

  // The common part of both rectangles; empty (width or height 0) when they do not overlap.
  constexpr Rect intersection(Rect other) const {
    unsigned x1 = std::max(left(), other.left());
    unsigned y1 = std::max(top(), other.top());
    unsigned x2 = std::min(right(), other.right());
    unsigned y2 = std::min(bottom(), other.bottom());
    if (x2 < x1) x2 = x1;
    if (y2 < y1) y2 = y1;
    return Rect{static_cast<std::uint16_t>(x1), static_cast<std::uint16_t>(y1),
                static_cast<std::uint16_t>(x2 - x1), static_cast<std::uint16_t>(y2 - y1)};
  }

  constexpr bool intersects(Rect other) const { return !intersection(other).is_empty(); }

  // The smallest rectangle holding both.
  constexpr Rect union_with(Rect other) const {
    unsigned x1 = std::min(left(), other.left());
    unsigned y1 = std::min(top(), other.top());
    unsigned x2 = std::max(right(), other.right());
    unsigned y2 = std::max(bottom(), other.bottom());
    return Rect{static_cast<std::uint16_t>(x1), static_cast<std::uint16_t>(y1),
                static_cast<std::uint16_t>(x2 - x1), static_cast<std::uint16_t>(y2 - y1)};
  }

  // The rectangle shrunk by the margin on every side; width or height 0 when the margin does not fit.
  constexpr Rect inner(Margin m) const {
    unsigned dx = 2u * m.horizontal;
    unsigned dy = 2u * m.vertical;
    if (width < dx || height < dy) return Rect{x, y, 0, 0};
    return Rect{static_cast<std::uint16_t>(x + m.horizontal), static_cast<std::uint16_t>(y + m.vertical),
                static_cast<std::uint16_t>(width - dx), static_cast<std::uint16_t>(height - dy)};
  }

  friend constexpr bool operator==(Rect, Rect) = default;
};

}  // namespace scrivly::widgets
