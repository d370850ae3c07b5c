#include "platform/fullscreen/run.h"

#include <asio/experimental/awaitable_operators.hpp>
#include <asio/this_coro.hpp>

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "platform/fullscreen/fatal_hook.h"
#include "platform/fullscreen/screen.h"
#include "platform/fullscreen/terminal_restore.h"
#include "platform/term/escape.h"
#include "platform/term/event_stream.h"
#include "platform/term/output.h"
#include "platform/term/tty.h"
#include "platform/term/wake_flag.h"
#include "platform/ui/headless.h"
#include "platform/ui/tree.h"

namespace scrivly::fullscreen {
namespace {

using namespace asio::experimental::awaitable_operators;

template <class T>
T value_or_fail(Result<T, IoError> result, const char* what) {
  if (!result.ok()) fail(std::string(what) + ": " + result.error().debug());
  return std::move(result).value();
}

void succeed_or_fail(Status<IoError> status, const char* what) {
  if (!status.ok()) fail(std::string(what) + ": " + status.error().debug());
}

term::EventStream open_event_stream(int input_fd) {
  auto stream = term::EventStream::create(input_fd);
  if (stream.ok()) return std::move(stream).value();
  const bool thread = stream.error().step == term::EventStreamError::Step::Thread;
  fail(std::string(thread ? "failed to spawn thread" : "failed to initialize terminal") + ": " +
       stream.error().cause.debug());
}

// Why the wait between frames ended.
enum class WaitOutcome { TreeChanged, CtrlC, InputClosed };

// Hands terminal events to the tree until the tree reports a change; Ctrl+C ends the wait at
// once and reaches no component.
asio::awaitable<WaitOutcome> wait_for_news(ui::Tree& tree, term::EventStream& events, const term::WakeFlag& changed) {
  for (;;) {
    auto tree_change = changed.wait();
    auto next_event = events.next();
    auto outcome = co_await (std::move(tree_change) || std::move(next_event));
    if (outcome.index() == 0) co_return WaitOutcome::TreeChanged;
    auto& event = std::get<1>(outcome);
    if (!event.ok()) co_return WaitOutcome::InputClosed;
    if (ui::is_ctrl_c(*event)) co_return WaitOutcome::CtrlC;
    tree.dispatch(*event);
    tree.mark_changed();  // the components have had the event: draw what they made of it
  }
}

asio::awaitable<void> render_loop(ui::Tree& tree, Screen& screen, term::EventStream& events,
                                  const term::WakeFlag& changed) {
  for (;;) {
    succeed_or_fail(screen.draw_frame(tree), "Failed to draw the terminal");
    if (tree.exit_requested()) co_return;
    if (co_await wait_for_news(tree, events, changed) != WaitOutcome::TreeChanged) co_return;
  }
}

}  // namespace

asio::awaitable<void> run_fullscreen(ui::MoveFunction<ui::Element()> make_root) {
  install_terminal_restoring_hooks();
  succeed_or_fail(term::enable_raw_mode(), "failed to initialize terminal");
  succeed_or_fail(term::write_stdout(term::escape::kEnterAlternateScreen), "failed to initialize terminal");
  const term::TerminalSize size = value_or_fail(term::terminal_size(), "failed to initialize terminal");

  Screen screen(size, term::write_stdout, [] { return term::terminal_size(); });
  term::EventStream events = open_event_stream(value_or_fail(term::input_fd(), "failed to initialize terminal"));
  auto tree = std::make_unique<ui::Tree>(std::move(make_root), co_await asio::this_coro::executor);
  tree->set_terminal_size(ui::Size{size.cols, size.rows});
  term::WakeFlag changed;
  tree->set_waker([changed] { changed.raise(); });

  std::exception_ptr escaped;
  try {
    co_await render_loop(*tree, screen, events, changed);
  } catch (const FatalError&) {
    throw;  // already reported, and the report restored the terminal
  } catch (...) {
    escaped = std::current_exception();
  }
  if (escaped) {
    // Anything else escaping the loop is unrecoverable too: report it like the others.
    std::string what = "unexpected error in the render loop";
    try {
      std::rethrow_exception(escaped);
    } catch (const std::exception& e) {
      what += std::string(": ") + e.what();
    } catch (...) {
    }
    report_fatal(what);
    std::rethrow_exception(escaped);
  }

  restore_terminal_or_report();
  tree.reset();  // clean-up of the components runs with the terminal already restored
}

}  // namespace scrivly::fullscreen
