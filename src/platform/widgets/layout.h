#pragma once
// Splits a rectangle into a row or a column of rectangles from a list of size constraints.
//
// Sizes along the direction, given S = the length inside the margins:
//   Length(n)      n cells.
//   Percentage(p)  p % of S, rounded to the nearest cell (halves up).
//   Ratio(a, b)    a / b of S, rounded the same way (0 when b is 0).
//   Min(n)         at least n cells; grows into free space when no Fill is present.
//   Max(n)         n cells, never more; shrinks like the others when space is short.
//   Fill(w)        0 cells at first, then a share of the free space weighted by w.
// Spacing cells are kept between neighbours. When the wanted sizes add up to more than the space
// left after spacing, every element is scaled down by the same factor. Free space goes to the
// Fill elements, else to the Min elements (equal shares); with neither, it is left over and the
// Flex rule places the elements in it.
//
// Rounding: whenever cells are shared out (scaling down, Fill weights, Min shares), each element
// first gets the whole part of its exact share, then the cells left over go one by one to the
// largest fractional parts, the earlier element winning a tie. Flex offsets are the exact
// positions rounded down. So the sizes always add up exactly to the space shared out.

#include <cstdint>
#include <vector>

#include "platform/widgets/rect.h"

namespace scrivly::widgets {

struct Constraint {
  enum class Kind : std::uint8_t { Length, Percentage, Ratio, Min, Max, Fill };

  Kind kind = Kind::Length;
  std::uint32_t value = 0;        // n, p, a or w
  std::uint32_t denominator = 1;  // b of Ratio

  static constexpr Constraint length(std::uint16_t n) { return {Kind::Length, n, 1}; }
  static constexpr Constraint percentage(std::uint16_t p) { return {Kind::Percentage, p, 1}; }
  static constexpr Constraint ratio(std::uint32_t a, std::uint32_t b) { return {Kind::Ratio, a, b}; }
  static constexpr Constraint min(std::uint16_t n) { return {Kind::Min, n, 1}; }
  static constexpr Constraint max(std::uint16_t n) { return {Kind::Max, n, 1}; }
  static constexpr Constraint fill(std::uint16_t w) { return {Kind::Fill, w, 1}; }

  // The size this constraint asks for out of `space` cells before any sharing.
  std::uint16_t wanted(std::uint16_t space) const;

  friend constexpr bool operator==(const Constraint&, const Constraint&) = default;
};

enum class Direction { Horizontal, Vertical };

// Where elements go when free space is left over.
enum class Flex { Start, End, Center, SpaceBetween, SpaceAround };

class Layout {
 public:
  Layout() = default;
  Layout(Direction direction, std::vector<Constraint> constraints)
      : direction_(direction), constraints_(std::move(constraints)) {}
  static Layout vertical(std::vector<Constraint> constraints) { return Layout(Direction::Vertical, std::move(constraints)); }
  static Layout horizontal(std::vector<Constraint> constraints) {
    return Layout(Direction::Horizontal, std::move(constraints));
  }

  Layout& margin(Margin m) { margin_ = m; return *this; }
  Layout& spacing(std::uint16_t cells) { spacing_ = cells; return *this; }
  Layout& flex(Flex f) { flex_ = f; return *this; }

  // One rectangle per constraint, in order, inside `area` less the margin. Across the direction
  // each one takes the whole (margin-reduced) extent.
  std::vector<Rect> split(Rect area) const;

 private:
  Direction direction_ = Direction::Vertical;
  std::vector<Constraint> constraints_;
  Margin margin_;
  std::uint16_t spacing_ = 0;
  Flex flex_ = Flex::Start;
};

// Shares `total` cells out in proportion to `weights` by the rounding rule above; all-zero
// weights share equally. Exposed for widgets that split space themselves.
std::vector<std::uint32_t> share_cells(std::uint32_t total, const std::vector<std::uint64_t>& weights);

}  // namespace scrivly::widgets
