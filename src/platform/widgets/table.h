#pragma once
// A table: an optional header row and one-line rows, laid out in columns, with a highlighted
// selected row that stays in view.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/widgets/block.h"
#include "platform/widgets/buffer.h"
#include "platform/widgets/layout.h"
#include "platform/widgets/list.h"
#include "platform/widgets/text.h"

namespace scrivly::widgets {

using TableState = ListState;

struct Row {
  std::vector<Line> cells;
  Style style;  // over the row's whole width, beneath its cells

  Row() = default;
  Row(std::vector<Line> c, Style s = {}) : cells(std::move(c)), style(s) {}
};

class Table {
 public:
  Table() = default;
  // Without widths every column gets an equal share of the width.
  explicit Table(std::vector<Row> rows, std::vector<Constraint> widths = {})
      : rows_(std::move(rows)), widths_(std::move(widths)) {}

  Table& header(Row r) { header_ = std::move(r); return *this; }
  Table& block(Block b) { block_ = std::move(b); return *this; }
  Table& style(const Style& s) { style_ = s; return *this; }
  Table& row_highlight_style(const Style& s) { row_highlight_style_ = s; return *this; }
  Table& highlight_symbol(std::string s) { highlight_symbol_ = std::move(s); return *this; }
  Table& column_spacing(std::uint16_t cells) { column_spacing_ = cells; return *this; }  // default 1

  void draw(Rect area, Buffer& buf, TableState& state) const;
  void draw(Rect area, Buffer& buf) const {
    TableState none;
    draw(area, buf, none);
  }
  void operator()(Rect area, Buffer& buf, TableState& state) const { draw(area, buf, state); }
  void operator()(Rect area, Buffer& buf) const { draw(area, buf); }

 private:
  void draw_row(const Row& row, const std::vector<Rect>& columns, std::uint16_t y, Buffer& buf) const;

  std::vector<Row> rows_;
  std::vector<Constraint> widths_;
  std::optional<Row> header_;
  std::optional<Block> block_;
  Style style_;
  Style row_highlight_style_;
  std::string highlight_symbol_;
  std::uint16_t column_spacing_ = 1;
};

}  // namespace scrivly::widgets
