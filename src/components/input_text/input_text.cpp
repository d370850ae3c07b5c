/*
 * Works out how far a one-row text must scroll to keep its caret visible, and draws the row from
 * that result. `input_text_view` is plain arithmetic on the buffer and a width; `InputText` calls
 * it with the previous frame's width and asks for another frame when the width being drawn
 * differs.
 */
#include "components/input_text/input_text.h"

#include <algorithm>

#include "platform/text/utf8.h"
#include "platform/text/width.h"

namespace scrivly {

namespace {

// The width of one character when the scroll offset is counted.
std::size_t scroll_width(char32_t c) {
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return 0;
  if (c <= 0x7E) return 1;
  std::string encoded;
  text::append_utf8(encoded, c);
  return static_cast<std::size_t>(text::grapheme_width(encoded));
}

}  // namespace

InputTextView input_text_view(const EditBuffer& buffer, std::uint16_t width) {
  const std::size_t usable = width == 0 ? 0 : width - 1u;
  const std::u32string& chars = buffer.chars();
  std::string before;
  for (std::size_t i = 0; i < buffer.caret(); ++i) text::append_utf8(before, chars[i]);
  const std::size_t caret = text::display_width(before);
  // Taking the maximum first keeps the unsigned subtraction from wrapping. In a row 10 wide, 9
  // columns are usable; a caret at column 12 gives target 3, one at column 5 gives 0.
  const std::size_t target = std::max(caret, usable) - usable;
  std::size_t scroll = 0;
  // Scrolls by whole characters, so it can pass the target: with two-column characters, target 3
  // gives scroll 4, and a caret at 12 lands in column 8.
  if (!chars.empty() && caret > usable)
    for (std::size_t i = 0; i < chars.size() && scroll < target; ++i) scroll += scroll_width(chars[i]);
  // The caret is measured over the whole string but the scroll character by character, so the two
  // sums can differ; the check and the cap keep the column inside the row.
  const std::size_t column = std::min(caret > scroll ? caret - scroll : 0, usable);
  return InputTextView{static_cast<std::uint16_t>(std::min<std::size_t>(scroll, 0xffff)),
                       static_cast<std::uint16_t>(column)};
}

ui::Element InputText(ui::Hooks& hooks, InputTextProps props) {
  const ui::Rect area = hooks.use_previous_area();
  // The scroll is worked out from the previous frame's width: when the width changes (the first
  // frame, a resize) another frame is asked for, so a long text does not stay scrolled wrongly.
  ui::State<bool> redraw = hooks.use_state(false);
  hooks.use_before_draw([redraw, width = area.width](ui::Rect now, widgets::Buffer&) mutable {
    if (now.width != width) redraw.touch();
  });
  const bool empty = props.buffer.edit_text().empty();
  const InputTextView view = input_text_view(props.buffer, area.width);
  // Absolute placement keeps the caret cell from taking room from the text; when hidden, an empty
  // view stands in its place.
  ui::Element caret =
      props.hide_caret
          ? ui::view({.width = ui::cells(0), .height = ui::cells(0)})
          : ui::view({.width = ui::cells(1),
                      .height = ui::cells(1),
                      .position = ui::Position::Absolute,
                      .left = view.caret_column,
                      .top = 0},
                     ui::elements(ui::text({.text = widgets::Text(widgets::Line(" ", props.caret_style))})));
  widgets::Line shown = empty ? widgets::Line(std::move(props.placeholder), props.placeholder_style)
                              : widgets::Line(props.buffer.edit_text(), props.text_style);
  ui::Element row = ui::text({.text = widgets::Text(std::move(shown)),
                              .alignment = widgets::Alignment::Left,
                              .scroll_columns = empty ? std::uint16_t{0} : view.scroll});
  return ui::view({.width = ui::percent(100), .height = ui::percent(100)},
                  ui::elements(std::move(caret), std::move(row)));
}

}  // namespace scrivly
