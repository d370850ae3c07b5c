/*
 * Turns size requests into concrete rectangles. flex_layout separates the children that take part
 * in the flow from the absolute ones, main_sizes divides the main axis among the flow, and each
 * slot then loses the child's margin through shrink. Sums are done in unsigned and narrowed to 16
 * bits only when a Rect is built. No state is kept between calls, so the result depends on the
 * arguments alone.
 */
#include "platform/ui/layout.h"

#include <algorithm>
#include <cstddef>

namespace scrivly::ui {

namespace {

// Saturates where a plain cast would wrap: 65536 becomes 65535, not 0.
std::uint16_t clamp16(unsigned v) { return static_cast<std::uint16_t>(std::min<unsigned>(v, 0xffff)); }

// The size a dimension asks for in a container of `space` cells; auto asks for nothing here.
unsigned requested(Dimension d, unsigned space) {
  switch (d.kind) {
    case Dimension::Kind::Cells:
      return d.value;
    case Dimension::Kind::Percent:
      // The product is formed in 64 bits so it cannot overflow, and the division rounds down: 50
      // percent of 5 cells is 2. Values above 100 give more than `space`, so callers cap the
      // result.
      return static_cast<unsigned>(static_cast<unsigned long long>(space) * d.value / 100);
    case Dimension::Kind::Auto:
      return 0;
  }
  return 0;
}

// Main-axis sizes of the flex children, by the rules in the header.
std::vector<unsigned> main_sizes(const std::vector<Dimension>& dims, unsigned space) {
  std::vector<unsigned> sizes(dims.size(), 0);
  unsigned left = space;
  for (std::size_t i = 0; i < dims.size(); ++i) {
    if (dims[i].kind != Dimension::Kind::Cells) continue;
    // Capping at `left` keeps the subtraction below from wrapping. In 10 cells, two children
    // asking for 6 each get 6 and 4.
    sizes[i] = std::min<unsigned>(dims[i].value, left);
    left -= sizes[i];
  }
  unsigned long long asked = 0;
  // Percentages are measured against the whole space, not against what the fixed sizes left over.
  // With 10 cells, a fixed 4 and two children of 50 percent, `asked` is 10 but `left` is 6, so
  // each is scaled to 3.
  for (std::size_t i = 0; i < dims.size(); ++i)
    if (dims[i].kind == Dimension::Kind::Percent) asked += std::min(requested(dims[i], space), space);
  if (asked > left) {
    // Scale down in proportion; the cells lost to rounding go to the first children.
    unsigned given = 0;
    for (std::size_t i = 0; i < dims.size(); ++i) {
      if (dims[i].kind != Dimension::Kind::Percent) continue;
      // `asked` is greater than `left` here, so it cannot be zero. Rounding down means the sum of
      // the shares never passes `left`.
      sizes[i] = static_cast<unsigned>(std::min(requested(dims[i], space), space) * static_cast<unsigned long long>(left) / asked);
      given += sizes[i];
    }
    // One pass is enough, because each scaled child lost less than one cell. Three children of 100
    // percent in 10 cells get 3 each, and the one cell left over makes the first 4. Children that
    // asked for nothing are passed over and stay at 0.
    for (std::size_t i = 0; i < dims.size() && given < left; ++i) {
      if (dims[i].kind != Dimension::Kind::Percent || requested(dims[i], space) == 0) continue;
      ++sizes[i];
      ++given;
    }
    left = 0;
  } else {
    for (std::size_t i = 0; i < dims.size(); ++i) {
      if (dims[i].kind != Dimension::Kind::Percent) continue;
      sizes[i] = std::min(requested(dims[i], space), space);
      // Cannot wrap, since this branch runs only when the sum of these sizes fits in `left`.
      left -= sizes[i];
    }
  }
  std::size_t autos = static_cast<std::size_t>(std::count_if(
      dims.begin(), dims.end(), [](Dimension d) { return d.kind == Dimension::Kind::Auto; }));
  if (autos > 0) {
    // The remainder goes one cell at a time to the first auto children: 11 cells among 3 become 4,
    // 4 and 3.
    unsigned share = left / static_cast<unsigned>(autos);
    unsigned extra = left % static_cast<unsigned>(autos);
    for (std::size_t i = 0; i < dims.size(); ++i) {
      if (dims[i].kind != Dimension::Kind::Auto) continue;
      sizes[i] = share + (extra > 0 ? 1 : 0);
      if (extra > 0) --extra;
    }
  }
  return sizes;
}

Rect place_absolute(Rect area, const Layout& child) {
  // Holding the origin inside the area keeps the two room subtractions from wrapping; an offset
  // past the edge gives an empty rectangle there.
  unsigned x = std::min<unsigned>(area.x + child.left, area.right());
  unsigned y = std::min<unsigned>(area.y + child.top, area.bottom());
  unsigned room_w = area.right() - x;
  unsigned room_h = area.bottom() - y;
  // A percentage refers to the whole area and is then cut to the room after the offset: in 20
  // columns, 50 percent at left 15 asks for 10 and gets 5.
  unsigned w = child.width.kind == Dimension::Kind::Auto ? room_w : std::min(requested(child.width, area.width), room_w);
  unsigned h = child.height.kind == Dimension::Kind::Auto ? room_h : std::min(requested(child.height, area.height), room_h);
  return shrink(Rect{clamp16(x), clamp16(y), clamp16(w), clamp16(h)}, child.margin);
}

}  // namespace

Rect shrink(Rect area, Edges e) {
  unsigned dx = unsigned{e.left} + e.right;
  unsigned dy = unsigned{e.top} + e.bottom;
  // If the edges do not fit on one axis, both sizes become 0 and the origin stays unmoved. Without
  // this test the subtractions below would wrap to huge sizes.
  if (area.width < dx || area.height < dy) return Rect{area.x, area.y, 0, 0};
  return Rect{clamp16(area.x + e.left), clamp16(area.y + e.top), clamp16(area.width - dx), clamp16(area.height - dy)};
}

std::vector<Rect> flex_layout(const Layout& container, Rect area, const std::vector<Layout>& children) {
  const bool row = container.direction == FlexDirection::Row;
  const unsigned main_space = row ? area.width : area.height;
  const unsigned cross_space = row ? area.height : area.width;

  std::vector<std::size_t> flow;  // indexes of the children that take part in the flex
  std::vector<Dimension> dims;
  for (std::size_t i = 0; i < children.size(); ++i) {
    if (children[i].position == Position::Absolute) continue;
    flow.push_back(i);
    dims.push_back(row ? children[i].width : children[i].height);
  }
  std::vector<unsigned> sizes = main_sizes(dims, main_space);

  unsigned used = 0;
  for (unsigned s : sizes) used += s;
  unsigned free_space = main_space > used ? main_space - used : 0;
  bool has_auto = std::any_of(dims.begin(), dims.end(), [](Dimension d) { return d.kind == Dimension::Kind::Auto; });
  if (has_auto) free_space = 0;

  unsigned start_gap = 0;
  unsigned between = 0;
  if (container.justify == Justify::Center) {
    start_gap = free_space / 2;
  } else if (container.justify == Justify::SpaceAround && !flow.empty()) {
    // Every child gets free/n around it, half before and half after.
    between = free_space / static_cast<unsigned>(flow.size());
    // Both divisions round down: 10 free cells around 3 children give gaps of 1, 3 and 3, and the
    // remaining 3 cells fall after the last child.
    start_gap = between / 2;
  }

  // Sized for all children, so that results keep the caller's order. `sizes` is indexed by
  // position in the flow, and flow[k] maps that back to the child's index.
  std::vector<Rect> rects(children.size());
  unsigned pos = start_gap;
  for (std::size_t k = 0; k < flow.size(); ++k) {
    const Layout& child = children[flow[k]];
    Dimension cross_dim = row ? child.height : child.width;
    // The cap at `cross_space` also keeps the centring subtraction below from wrapping.
    unsigned cross = cross_dim.kind == Dimension::Kind::Auto ? cross_space
                                                             : std::min(requested(cross_dim, cross_space), cross_space);
    unsigned cross_pos = container.align == Align::Center ? (cross_space - cross) / 2 : 0;
    unsigned main_pos = std::min(pos, main_space);
    unsigned main_len = std::min(sizes[k], main_space - main_pos);
    Rect slot = row ? Rect{clamp16(area.x + main_pos), clamp16(area.y + cross_pos), clamp16(main_len), clamp16(cross)}
                    : Rect{clamp16(area.x + cross_pos), clamp16(area.y + main_pos), clamp16(cross), clamp16(main_len)};
    rects[flow[k]] = shrink(slot, child.margin);
    // Advances by the full slot, not by the rectangle left after the margin, so a margin never
    // pulls the next sibling closer.
    pos += sizes[k] + between;
  }
  for (std::size_t i = 0; i < children.size(); ++i)
    if (children[i].position == Position::Absolute) rects[i] = place_absolute(area, children[i]);
  return rects;
}

}  // namespace scrivly::ui
