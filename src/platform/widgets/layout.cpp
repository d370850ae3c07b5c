/*
 * Splits a rectangle along one direction in three stages. Each constraint first states a wanted
 * size; the sizes are then scaled down or grown to suit the room left after spacing; last, the
 * flex rule turns any cells still free into offsets. Both scaling and growing go through
 * share_cells, so they round alike.
 */
#include "platform/widgets/layout.h"

#include <algorithm>
#include <numeric>

namespace scrivly::widgets {
namespace {

// Adding half the divisor before dividing rounds halves up: 25 % of 10 is (2 * 10 * 25 + 100) /
// 200 = 3.
std::uint32_t round_share(std::uint64_t space, std::uint64_t num, std::uint64_t den) {
  if (den == 0) return 0;
  return static_cast<std::uint32_t>((2 * space * num + den) / (2 * den));
}

}  // namespace

std::uint16_t Constraint::wanted(std::uint16_t space) const {
  std::uint32_t size = 0;
  switch (kind) {
    case Kind::Length:
    case Kind::Min:
    case Kind::Max:
      size = value;
      break;
    case Kind::Percentage:
      size = round_share(space, value, 100);
      break;
    case Kind::Ratio:
      size = round_share(space, value, denominator);
      break;
    case Kind::Fill:
      size = 0;
      break;
  }
  // A ratio above one can exceed 16 bits, so the size is capped instead of wrapping.
  return static_cast<std::uint16_t>(std::min<std::uint32_t>(size, 0xffff));
}

std::vector<std::uint32_t> share_cells(std::uint32_t total, const std::vector<std::uint64_t>& weights) {
  std::vector<std::uint32_t> shares(weights.size(), 0);
  if (weights.empty()) return shares;
  std::uint64_t sum = std::accumulate(weights.begin(), weights.end(), std::uint64_t{0});
  std::vector<std::uint64_t> w = weights;
  // All-zero weights become ones, which also avoids dividing by zero below.
  if (sum == 0) {
    std::fill(w.begin(), w.end(), 1);
    sum = w.size();
  }
  std::vector<std::uint64_t> remainders(w.size());
  std::uint64_t given = 0;
  for (std::size_t i = 0; i < w.size(); ++i) {
    std::uint64_t exact = std::uint64_t{total} * w[i];
    shares[i] = static_cast<std::uint32_t>(exact / sum);
    remainders[i] = exact % sum;
    given += shares[i];
  }
  std::vector<std::size_t> order(w.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // A stable sort keeps equal remainders in element order, so the earlier element wins a tie.
  // Total 10 over weights 1, 1, 1 gives 3 each, and the spare cell goes to the first: 4, 3, 3.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return remainders[a] > remainders[b]; });
  for (std::size_t k = 0; given < total; ++k, ++given) ++shares[order[k % order.size()]];
  return shares;
}

std::vector<Rect> Layout::split(Rect area) const {
  const std::size_t n = constraints_.size();
  std::vector<Rect> out;
  if (n == 0) return out;
  const bool vertical = direction_ == Direction::Vertical;
  Rect inner = area.inner(margin_);
  const std::uint32_t space = vertical ? inner.height : inner.width;
  const std::uint64_t gaps = std::uint64_t{spacing_} * (n - 1);
  // Spacing that does not fit is dropped altogether, so the subtraction for `room` cannot go below
  // zero.
  const std::uint32_t spacing = gaps <= space ? spacing_ : 0;
  const std::uint32_t room = space - spacing * static_cast<std::uint32_t>(n - 1);

  std::vector<std::uint64_t> sizes(n);
  std::uint64_t wanted_total = 0;
  for (std::size_t i = 0; i < n; ++i) {
    // Shares are taken of the space before spacing. Two 50 % elements in 21 cells with spacing 1
    // want 11 each, more than the room of 20, and are scaled to 10 each.
    sizes[i] = constraints_[i].wanted(static_cast<std::uint16_t>(space));
    wanted_total += sizes[i];
  }

  std::uint64_t free_cells = 0;
  if (wanted_total > room) {
    auto scaled = share_cells(room, sizes);
    for (std::size_t i = 0; i < n; ++i) sizes[i] = scaled[i];
  } else {
    free_cells = room - wanted_total;
    bool any_fill = false, any_min = false;
    for (std::size_t i = 0; i < n; ++i) {
      any_fill |= constraints_[i].kind == Constraint::Kind::Fill;
      any_min |= constraints_[i].kind == Constraint::Kind::Min;
    }
    const auto grow_kind = any_fill ? Constraint::Kind::Fill : Constraint::Kind::Min;
    if (any_fill || any_min) {
      std::vector<std::size_t> growing;
      for (std::size_t i = 0; i < n; ++i) {
        if (constraints_[i].kind == grow_kind) growing.push_back(i);
      }
      std::vector<std::uint64_t> w;
      for (std::size_t i : growing) w.push_back(grow_kind == Constraint::Kind::Fill ? constraints_[i].value : 1);
      auto shares = share_cells(static_cast<std::uint32_t>(free_cells), w);
      for (std::size_t k = 0; k < growing.size(); ++k) sizes[growing[k]] += shares[k];
      // The growing elements have taken all free cells, so every flex offset below becomes 0.
      free_cells = 0;
    }
  }

  // Offsets of each element's start from the flex rule, relative to the first cell.
  auto lead_offset = [&](std::size_t i) -> std::uint64_t {
    switch (flex_) {
      case Flex::Start:
        return 0;
      case Flex::End:
        return free_cells;
      case Flex::Center:
        return free_cells / 2;
      case Flex::SpaceBetween:
        // A single element has no gap to divide by, so it stays at the start.
        return n == 1 ? 0 : free_cells * i / (n - 1);
      case Flex::SpaceAround:
        // Each element gets half a share on either side: 6 free cells and 3 elements give offsets
        // 1, 3 and 5.
        return free_cells * (2 * i + 1) / (2 * n);
    }
    return 0;
  };

  out.reserve(n);
  const std::uint32_t start = vertical ? inner.y : inner.x;
  const std::uint32_t end = start + space;
  std::uint64_t pos = start;
  for (std::size_t i = 0; i < n; ++i) {
    // lead_offset is the total shift from the start, not a step, so it is added here but kept out
    // of `pos`.
    std::uint64_t from = std::min<std::uint64_t>(pos + lead_offset(i), end);
    std::uint64_t to = std::min<std::uint64_t>(from + sizes[i], end);
    auto a = static_cast<std::uint16_t>(from);
    auto len = static_cast<std::uint16_t>(to - from);
    out.push_back(vertical ? Rect{inner.x, a, inner.width, len} : Rect{a, inner.y, len, inner.height});
    pos += sizes[i] + spacing;
  }
  return out;
}

}  // namespace scrivly::widgets
