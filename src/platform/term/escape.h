#pragma once
// Escape sequences written to the terminal.

#include <cstdint>
#include <string>
#include <string_view>

namespace scrivly::term::escape {

inline constexpr std::string_view kEnterAlternateScreen = "\x1b[?1049h";
inline constexpr std::string_view kLeaveAlternateScreen = "\x1b[?1049l";
inline constexpr std::string_view kClearScreen = "\x1b[2J";
inline constexpr std::string_view kHideCursor = "\x1b[?25l";
inline constexpr std::string_view kShowCursor = "\x1b[?25h";
inline constexpr std::string_view kResetAttributes = "\x1b[0m";

// Moves the cursor to column x, row y (both from 0).
void append_move_to(std::string& out, std::uint16_t x, std::uint16_t y);

}  // namespace scrivly::term::escape
