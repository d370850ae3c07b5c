/*
 * Encodes the changed cells in one pass, keeping a model of what the terminal remembers between
 * them: its current look and where its cursor stands. Each cell is compared with that model, and
 * only the difference is written before its symbol. SgrBuilder joins the style differences of one
 * cell into a single sequence.
 */
#include "platform/term/frame_encoder.h"

#include <optional>

#include "platform/term/escape.h"
#include "platform/text/width.h"

namespace scrivly::term {
namespace {

using widgets::Cell;
using widgets::Color;
using widgets::Modifier;

// Collects SGR parameters and writes them as one "\x1b[...m".
class SgrBuilder {
 public:
  // While `out` still has its starting size, no parameter has been written; next() and finish()
  // both go by that. Nothing else may append to `out` until finish().
  explicit SgrBuilder(std::string& out) : out_(out), start_(out.size()) {}

  // Writes the opening or a separator and hands back the string for the parameter. The caller must
  // then append one, because terminals read an empty SGR parameter as 0, a full reset.
  std::string& next() {
    out_ += out_.size() == start_ ? "\x1b[" : ";";
    return out_;
  }
  void add(const char* parameter) { next() += parameter; }
  void finish() {
    if (out_.size() != start_) out_ += 'm';
  }

 private:
  std::string& out_;
  std::size_t start_;
};

// Switch-off codes go before switch-on codes, as a later 22 or 25 would undo what was just
// switched on. From BOLD | DIM to DIM, BOLD is removed and DIM is wanted again, which gives
// "22;2".
void append_modifier_change(Modifier from, Modifier to, SgrBuilder& sgr) {
  const Modifier removed = from - to;
  const Modifier added = to - from;
  // Switching off bold or dim (22) switches off both, so one still wanted is switched on again.
  Modifier readd;
  if (removed.contains(Modifier::REVERSED)) sgr.add("27");
  if (removed.contains(Modifier::BOLD) || removed.contains(Modifier::DIM)) {
    sgr.add("22");
    readd.insert(to & (Modifier::BOLD | Modifier::DIM));
  }
  if (removed.contains(Modifier::ITALIC)) sgr.add("23");
  if (removed.contains(Modifier::UNDERLINED)) sgr.add("24");
  if (removed.contains(Modifier::SLOW_BLINK) || removed.contains(Modifier::RAPID_BLINK)) {
    sgr.add("25");
    readd.insert(to & (Modifier::SLOW_BLINK | Modifier::RAPID_BLINK));
  }
  if (removed.contains(Modifier::HIDDEN)) sgr.add("28");
  if (removed.contains(Modifier::CROSSED_OUT)) sgr.add("29");

  const Modifier on = added | readd;
  static constexpr struct {
    Modifier modifier;
    const char* parameter;
  } switch_on[] = {
      {Modifier::BOLD, "1"},       {Modifier::DIM, "2"},         {Modifier::ITALIC, "3"},
      {Modifier::UNDERLINED, "4"}, {Modifier::SLOW_BLINK, "5"},  {Modifier::RAPID_BLINK, "6"},
      {Modifier::REVERSED, "7"},   {Modifier::HIDDEN, "8"},      {Modifier::CROSSED_OUT, "9"},
  };
  for (const auto& [modifier, parameter] : switch_on) {
    if (on.contains(modifier)) sgr.add(parameter);
  }
}

int cell_width(const Cell& cell) {
  if (cell.symbol.size() == 1) return 1;  // ASCII: the common case, no lookup
  return text::grapheme_width(cell.symbol);
}

}  // namespace

void append_style_change(const Cell& from, const Cell& to, std::string& out) {
  SgrBuilder sgr(out);
  if (from.modifier != to.modifier) append_modifier_change(from.modifier, to.modifier, sgr);
  if (from.fg != to.fg) widgets::append_fg_sgr(to.fg, sgr.next());
  if (from.bg != to.bg) widgets::append_bg_sgr(to.bg, sgr.next());
  if (from.underline_color != to.underline_color) widgets::append_underline_color_sgr(to.underline_color, sgr.next());
  sgr.finish();
}

void encode_frame(std::span<const widgets::CellUpdate> updates, std::string& out) {
  if (updates.empty()) return;
  Cell look;  // what the terminal draws with now: the default look
  look.symbol.clear();
  // Empty at first, so the first cell always gets a cursor move.
  std::optional<std::uint16_t> cursor_x;  // column of the cursor on row cursor_y, when known
  std::uint16_t cursor_y = 0;
  for (const auto& update : updates) {
    const Cell& cell = *update.cell;
    // After a cell of width 2 at column 3 the cursor is at 5, so an update at column 5 of that row
    // needs no move. A new row always gets one, so line wrapping is not relied on.
    if (!cursor_x || *cursor_x != update.x || cursor_y != update.y) escape::append_move_to(out, update.x, update.y);
    append_style_change(look, cell, out);
    // Only the look is carried over; copying the whole cell would copy its symbol for nothing.
    look.fg = cell.fg;
    look.bg = cell.bg;
    look.underline_color = cell.underline_color;
    look.modifier = cell.modifier;
    out += cell.symbol;
    cursor_x = static_cast<std::uint16_t>(update.x + cell_width(cell));
    cursor_y = update.y;
  }
  // Must match the default `look` that the next call starts from; otherwise the last cell's style
  // would leak into the next frame.
  out += escape::kResetAttributes;
}

}  // namespace scrivly::term
