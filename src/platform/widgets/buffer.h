#pragma once
// A rectangle of cells that widgets draw into, and the difference between two frames.
//
// Wide characters: a cluster two columns wide is stored in its cell and the next cell is a
// continuation (skip set, empty symbol). Every write keeps that pairing whole: writing over either
// half of a wide character turns the other half into a plain blank, so the terminal never keeps a
// stale half.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/widgets/cell.h"
#include "platform/widgets/rect.h"
#include "platform/widgets/text.h"

namespace scrivly::widgets {

// One changed cell of a frame; `cell` points into the newer buffer.
struct CellUpdate {
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  const Cell* cell = nullptr;
};

class Buffer {
 public:
  Buffer() = default;
  // Blank cells over `area` (any origin).
  explicit Buffer(Rect area);
  // A buffer at (0, 0) whose rows are the given texts (for tests and fixtures).
  static Buffer with_lines(const std::vector<std::string_view>& lines);

  Rect area() const { return area_; }
  const std::vector<Cell>& content() const { return content_; }

  // The cell at (x, y), which must be inside the area.
  Cell& at(std::uint16_t x, std::uint16_t y) { return content_[index_of(x, y)]; }
  const Cell& at(std::uint16_t x, std::uint16_t y) const { return content_[index_of(x, y)]; }
  // The cell at (x, y), or nullptr outside the area.
  Cell* cell(std::uint16_t x, std::uint16_t y) { return area_.contains(x, y) ? &at(x, y) : nullptr; }
  const Cell* cell(std::uint16_t x, std::uint16_t y) const { return area_.contains(x, y) ? &at(x, y) : nullptr; }

  std::size_t index_of(std::uint16_t x, std::uint16_t y) const {
    return std::size_t{static_cast<std::uint16_t>(y - area_.y)} * area_.width + static_cast<std::uint16_t>(x - area_.x);
  }

  // Writes `s` cluster by cluster from (x, y) with `style` applied over each cell, stopping at
  // the area's right edge or after `max_width` columns; a wide cluster that does not fit whole is
  // not written, nor is anything after it. Control characters and zero-width clusters are
  // dropped; bytes that are not UTF-8 are written as U+FFFD. Clusters left of the area are
  // passed over. Returns the column after the last cluster written or passed over (x when none).
  std::uint16_t set_stringn(std::uint16_t x, std::uint16_t y, std::string_view s, std::size_t max_width,
                            const Style& style);
  std::uint16_t set_string(std::uint16_t x, std::uint16_t y, std::string_view s, const Style& style) {
    return set_stringn(x, y, s, SIZE_MAX, style);
  }
  std::uint16_t set_span(std::uint16_t x, std::uint16_t y, const Span& span, std::size_t max_width);
  // `beneath`, then the line's style, lie beneath each span's style; the line's alignment is not
  // used here.
  std::uint16_t set_line(std::uint16_t x, std::uint16_t y, const Line& line, std::size_t max_width,
                         const Style& beneath = {});

  // Applies `style` over every cell of `area` (clipped to the buffer).
  void set_style(Rect area, const Style& style);

  // Every cell blank.
  void reset();
  // The cells of `area` (clipped) blank.
  void clear(Rect area);
  // A new area, every cell blank.
  void resize(Rect area);

  // Grows the area to hold `other` as well and copies other's cells over this buffer's.
  void merge(const Buffer& other);

  // The cells of this frame that differ from `previous` (the frame now on screen), in row order.
  // Continuations are never listed: the terminal fills them when it writes the wide character.
  // A cell next to where a wide character was is listed again so no stale half remains.
  // When the areas differ, every cell is listed.
  std::vector<CellUpdate> diff(const Buffer& previous) const;
  // The same, appended to `out` (cleared first) so a render loop can reuse its storage.
  void diff_into(const Buffer& previous, std::vector<CellUpdate>& out) const;

  // The symbols of row y (relative to nothing: absolute y), continuations left out.
  std::string row_text(std::uint16_t y) const;

  friend bool operator==(const Buffer&, const Buffer&) = default;

 private:
  // Turns halves of wide characters cut by a write of columns [x0, x1) of row y into blanks.
  void split_wide_at_edges(std::uint16_t y, std::uint16_t x0, std::uint16_t x1);

  Rect area_;
  std::vector<Cell> content_;
};

}  // namespace scrivly::widgets
