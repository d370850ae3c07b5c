/*
 * Appends the cursor-move sequence to an output string, formatting its numbers in a small stack
 * buffer.
 */
#include "platform/term/escape.h"

#include <charconv>

namespace scrivly::term::escape {

namespace {
void append_number(std::string& out, unsigned value) {
  char digits[8];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}
}  // namespace

void append_move_to(std::string& out, std::uint16_t x, std::uint16_t y) {
  out += "\x1b[";
  // Terminals count from 1, row first: x 4, y 0 gives "1;5". Adding as unsigned keeps 65535 from
  // wrapping to 0.
  append_number(out, unsigned{y} + 1);
  out += ';';
  append_number(out, unsigned{x} + 1);
  out += 'H';
}

}  // namespace scrivly::term::escape
