#pragma once
// The full-screen run of a component tree: takes over the terminal, draws the tree whenever it
// changes or a terminal event arrives, and gives the terminal back when the tree asks to exit
// or the user presses Ctrl+C.
//
//   co_await fullscreen::run_fullscreen([] { return ui::component<App>(props); });
//
// Set-up, in order: the fatal-error hooks that restore the terminal (once per process), raw
// mode, the alternate screen, a screen of the terminal's size, the terminal event stream, and
// the tree. Terminal set-up failing is fatal ("failed to initialize terminal: ..."), as are a
// frame that cannot be written ("Failed to draw the terminal: ...") and an input-wait thread
// that cannot start ("failed to spawn thread: ..."): the report goes through the fatal-error
// hook, which restores the terminal, and FatalError is thrown.
//
// The loop sleeps between wake-ups: no frame rate, no polling. Ctrl+C (the key "c" with
// exactly Control, pressed) ends it and reaches no component; every other event goes to the
// tree. Closed terminal input, SIGHUP and SIGTERM also end it. Afterwards: raw mode off and the
// main screen back (a failure is reported as "Failed to restore terminal: ..." on standard
// error, unless the terminal has hung up), then the tree is dropped, then the cursor is shown
// again if it was hidden; then a SIGHUP or SIGTERM that arrived is raised again for the handler
// that was there before (termination_signal.h).

#include <asio/awaitable.hpp>

#include "platform/ui/element.h"
#include "platform/ui/move_function.h"

namespace scrivly::fullscreen {

// Runs on the calling coroutine's executor, which becomes the tree's executor.
asio::awaitable<void> run_fullscreen(ui::MoveFunction<ui::Element()> make_root);

}  // namespace scrivly::fullscreen
