#pragma once
// An EditBuffer holding `text` with the caret `caret` characters from its start.

#include <cstddef>
#include <string_view>

#include "components/input_text/edit_buffer.h"

namespace scrivly::testing {

inline EditBuffer edit_buffer_at(std::string_view text, std::size_t caret) {
  EditBuffer b(text);
  while (b.caret() > caret) b.move_left();
  return b;
}

}  // namespace scrivly::testing
