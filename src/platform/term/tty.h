#pragma once
// The controlling terminal: its input side (standard input when that is a terminal, else
// /dev/tty), raw mode on it, and its size.
//
// The terminal is one per process, so the mode saved when raw mode is switched on is kept
// process-wide: whoever switches raw mode off (the normal restore or a fatal-error hook)
// restores the same saved mode.

#include <cstdint>

#include "platform/base/io_error.h"
#include "platform/base/result.h"

namespace scrivly::term {

// The file descriptor terminal input is read from; fails when the process has no terminal.
Result<int, IoError> input_fd();

// Switches the terminal to raw mode, saving the mode it had. Does nothing when already raw.
Status<IoError> enable_raw_mode();
// The same for the terminal on `fd` (a pseudo-terminal in tests).
Status<IoError> enable_raw_mode(int fd);

// Restores the mode saved by enable_raw_mode(). Does nothing when raw mode is off.
// Async-signal-safe, so a fatal-signal handler may call it.
Status<IoError> disable_raw_mode();

bool is_raw_mode_enabled();

struct TerminalSize {
  std::uint16_t cols = 0;
  std::uint16_t rows = 0;
  friend bool operator==(TerminalSize, TerminalSize) = default;
};

// The size of the terminal on standard output (or, failing that, the input terminal).
Result<TerminalSize, IoError> terminal_size();
// The size of the terminal on `fd`.
Result<TerminalSize, IoError> terminal_size(int fd);

}  // namespace scrivly::term
