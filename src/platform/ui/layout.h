#pragma once
// How an element asks for space, and the flex rules that place children in a container.
//
// Sizes: cells(n) (rows or columns), percent(p) of the container's inner size, or auto.
// Along the container's direction (the main axis), children are placed one after the other:
//   1. fixed sizes (cells) are given first, in order, as far as the space goes;
//   2. percentages share what is left; when they ask for more than that, each is scaled down in
//      proportion (two children of 100 % in a row get half each);
//   3. auto children share the rest equally;
//   4. when no auto child takes the rest, `justify` places the group: Start, Center, or
//      SpaceAround (equal free space around every child).
// Across the main axis a child with an auto size stretches over the container; a fixed or
// percentage size is clamped to the container and placed by `align` (Start or Center).
// A child's margin is taken out of the slot it is given. A child with Position::Absolute takes
// no room in the flex: it is placed at (left, top) inside the container, sized by its own
// width and height (auto: the rest of the container), clipped to the container.

#include <cstdint>
#include <vector>

#include "platform/widgets/rect.h"

namespace scrivly::ui {

using widgets::Rect;

struct Dimension {
  enum class Kind : std::uint8_t { Auto, Cells, Percent };
  Kind kind = Kind::Auto;
  std::uint16_t value = 0;  // cells, or percent (0..100; more is clamped to the container)

  friend constexpr bool operator==(Dimension, Dimension) = default;
};

constexpr Dimension auto_size() { return Dimension{}; }
constexpr Dimension cells(std::uint16_t n) { return Dimension{Dimension::Kind::Cells, n}; }
constexpr Dimension percent(std::uint16_t p) { return Dimension{Dimension::Kind::Percent, p}; }

enum class FlexDirection : std::uint8_t { Column, Row };  // Column: top to bottom
enum class Justify : std::uint8_t { Start, Center, SpaceAround };
enum class Align : std::uint8_t { Start, Center };
enum class Position : std::uint8_t { Relative, Absolute };

struct Edges {
  std::uint16_t top = 0;
  std::uint16_t right = 0;
  std::uint16_t bottom = 0;
  std::uint16_t left = 0;

  static constexpr Edges all(std::uint16_t n) { return Edges{n, n, n, n}; }
  static constexpr Edges symmetric(std::uint16_t vertical, std::uint16_t horizontal) {
    return Edges{vertical, horizontal, vertical, horizontal};
  }
  friend constexpr bool operator==(Edges, Edges) = default;
};

// The rectangle less the edges; empty when they do not fit.
Rect shrink(Rect area, Edges edges);

struct Layout {
  // The element's own size and place in its parent.
  Dimension width{};
  Dimension height{};
  Edges margin{};
  Position position = Position::Relative;
  std::uint16_t left = 0;  // Absolute only: offset inside the parent
  std::uint16_t top = 0;
  // How the element places its own children.
  FlexDirection direction = FlexDirection::Column;
  Justify justify = Justify::Start;
  Align align = Align::Start;

  friend constexpr bool operator==(const Layout&, const Layout&) = default;
};

// The rectangles of `children` placed in `area` by `container`'s direction, justify and align.
// One rectangle per child, in order (margins already taken out).
std::vector<Rect> flex_layout(const Layout& container, Rect area, const std::vector<Layout>& children);

}  // namespace scrivly::ui
