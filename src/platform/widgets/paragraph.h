#pragma once
// Draws a Text: aligned lines, cut at the width or word-wrapped, scrolled by rows and columns.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/widgets/block.h"
#include "platform/widgets/buffer.h"
#include "platform/widgets/text.h"

namespace scrivly::widgets {

struct Wrap {
  bool trim = true;  // drop blanks that start a line
};

class Paragraph {
 public:
  Paragraph() = default;
  explicit Paragraph(Text text) : text_(std::move(text)) {}

  Paragraph& block(Block b) { block_ = std::move(b); return *this; }
  Paragraph& style(const Style& s) { style_ = s; return *this; }  // over the whole area
  Paragraph& wrap(Wrap w) { wrap_ = w; return *this; }
  // Default for lines without an alignment of their own (else the text's, else Left).
  Paragraph& alignment(Alignment a) { alignment_ = a; return *this; }
  // Rows scrolled off the top; columns scrolled off the left (only without wrapping).
  Paragraph& scroll(std::uint16_t rows, std::uint16_t columns) {
    scroll_rows_ = rows;
    scroll_columns_ = columns;
    return *this;
  }

  // Rows the paragraph takes at `width` columns, the block's borders and padding included
  // (the block's side borders and padding narrow the text first). Not wrapped: one row per line.
  std::size_t line_count(std::uint16_t width) const;

  void draw(Rect area, Buffer& buf) const;
  void operator()(Rect area, Buffer& buf) const { draw(area, buf); }

 private:
  Alignment alignment_of(const Line& line) const;

  Text text_;
  std::optional<Block> block_;
  Style style_;
  std::optional<Wrap> wrap_;
  std::optional<Alignment> alignment_;
  std::uint16_t scroll_rows_ = 0;
  std::uint16_t scroll_columns_ = 0;
};

}  // namespace scrivly::widgets
