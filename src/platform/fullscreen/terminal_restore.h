#pragma once
// Giving the terminal back: raw mode off, then the main screen again. Used after the render loop
// and by the fatal-error hooks, which also cover std::terminate and the fatal signals.

#include "platform/base/io_error.h"
#include "platform/base/result.h"

namespace scrivly::fullscreen {

// Switches raw mode off and leaves the alternate screen (skipped when the first step fails).
Status<IoError> restore_terminal();

// restore_terminal(), writing "Failed to restore terminal: " and the error to standard error
// when it fails.
void restore_terminal_or_report();

// Installs, once per process, hooks that restore the terminal before passing an unrecoverable
// error on: the fatal-error hook (fatal_hook.h), the std::terminate handler and handlers for
// SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL and SIGQUIT. Each chains to what was installed before.
// Lines held for standard error (term/stderr_lines.h) are written once the terminal is back,
// except from a signal handler, which may not lock.
void install_terminal_restoring_hooks();

}  // namespace scrivly::fullscreen
