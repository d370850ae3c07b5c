#pragma once
// Turns the changed cells of a frame into terminal output: a cursor move only where the next
// cell is not where the cursor already stands, and per cell only the SGR parameters that differ
// from the cell written before it. The terminal's attributes are reset at the end, so each frame
// starts from the default look.

#include <span>
#include <string>

#include "platform/widgets/buffer.h"
#include "platform/widgets/cell.h"

namespace scrivly::term {

// Appends the output for `updates` (in row order, as Buffer::diff lists them) to `out`.
// Nothing is appended when there are no updates.
void encode_frame(std::span<const widgets::CellUpdate> updates, std::string& out);

// Appends one SGR sequence that turns the look of `from` into that of `to` (colours and
// modifiers only); nothing when they look the same.
void append_style_change(const widgets::Cell& from, const widgets::Cell& to, std::string& out);

}  // namespace scrivly::term
