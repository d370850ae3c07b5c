#pragma once
// InputText: the one row of text inside a text input. It shows the text, or the placeholder
// while the text is empty, scrolled sideways so that the caret stays inside the row, and, unless
// `hide_caret`, marks the caret with one cell in `caret_style` beneath the text. The last column
// is kept for a caret after the last character. It takes no keys; the width it scrolls by is
// the one it had in the previous frame (a change of width asks for one more frame).

#include <cstdint>
#include <string>

#include "components/input_text/edit_buffer.h"
#include "platform/ui/ui.h"

namespace scrivly {

struct InputTextProps {
  EditBuffer buffer{};
  std::string placeholder{};
  widgets::Style caret_style{};
  widgets::Style placeholder_style{};
  widgets::Style text_style{};
  bool hide_caret = false;
};

struct InputTextView {
  std::uint16_t scroll = 0;       // columns scrolled off the left
  std::uint16_t caret_column = 0;  // inside the row
};

// Where the caret stands and how far the text scrolls in a row `width` columns wide.
InputTextView input_text_view(const EditBuffer& buffer, std::uint16_t width);

ui::Element InputText(ui::Hooks& hooks, InputTextProps props);

}  // namespace scrivly
