#include "platform/fullscreen/run.h"

#include <asio/experimental/awaitable_operators.hpp>
#include <asio/this_coro.hpp>

#include <signal.h>

#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "platform/fullscreen/fatal_hook.h"
#include "platform/fullscreen/screen.h"
#include "platform/fullscreen/terminal_restore.h"
#include "platform/fullscreen/termination_signal.h"
#include "platform/runtime/waker.h"
#include "platform/term/escape.h"
#include "platform/term/event_stream.h"
#include "platform/term/output.h"
#include "platform/term/stderr_lines.h"
#include "platform/term/tty.h"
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

constexpr const char* kInitFailed = "failed to initialize terminal";

term::TerminalSize take_over_terminal() {
  succeed_or_fail(term::enable_raw_mode(), kInitFailed);
  succeed_or_fail(term::write_stdout(term::escape::kEnterAlternateScreen), kInitFailed);
  return value_or_fail(term::terminal_size(), kInitFailed);
}

term::EventStream open_event_stream() {
  auto stream = term::EventStream::create(value_or_fail(term::input_fd(), kInitFailed));
  if (stream.ok()) return std::move(stream).value();
  const bool thread = stream.error().step == term::EventStreamError::Step::Thread;
  fail(std::string(thread ? "failed to spawn thread" : kInitFailed) + ": " + stream.error().cause.debug());
}

// Runs `f`; an exception other than FatalError escaping it is unrecoverable as well, so it is
// reported through the fatal-error hook (which restores the terminal) before it goes on.
template <class F>
void reporting_escapes(F&& f) {
  try {
    std::forward<F>(f)();
  } catch (const FatalError&) {
    throw;
  } catch (const std::exception& e) {
    report_fatal(std::string("unexpected error in the render loop: ") + e.what());
    throw;
  } catch (...) {
    report_fatal("unexpected error in the render loop");
    throw;
  }
}

std::unique_ptr<TerminationWatch> watch_termination(asio::any_io_executor executor) {
  auto watch = TerminationWatch::start(std::move(executor));
  if (!watch.ok()) fail(std::string(kInitFailed) + ": " + watch.error().debug());
  return std::move(watch).value();
}

enum class WaitOutcome { TreeChanged, CtrlC, InputClosed, Terminated };

// Everything the run owns while the terminal is taken over. Members are dropped in reverse
// order, so after a fatal error the tree goes first, then the screen (showing the cursor), and
// the termination watch last: a hang-up while the state is written cannot cut it short.
//
// Kept out of the coroutine's own frame on purpose: g++ 12 mislays references to locals of a
// coroutine frame that holds many of them across a try block.
class Session {
 public:
  Session(term::TerminalSize size, ui::MoveFunction<ui::Element()> make_root, asio::any_io_executor executor)
      : termination_(watch_termination(executor)),
        screen_(size, term::write_stdout, [] { return term::terminal_size(); }),
        events_(open_event_stream()),
        tree_(std::make_unique<ui::Tree>(std::move(make_root), std::move(executor))) {
    tree_->set_terminal_size(ui::Size{size.cols, size.rows});
    tree_->set_waker([changed = changed_] { changed.wake(); });
  }

  asio::awaitable<void> run_loop() {
    for (;;) {
      draw();
      if (tree_->exit_requested() || TerminationWatch::received() != 0) co_return;
      const WaitOutcome outcome = co_await wait_for_news();
      if (outcome == WaitOutcome::InputClosed) terminal_gone_ = true;
      if (outcome != WaitOutcome::TreeChanged) co_return;
    }
  }

  // Raw mode off and the main screen back, then the components' clean-up. Once the terminal
  // has hung up the restore cannot succeed, and its failure is not worth a message.
  void restore_and_drop_tree() {
    if (TerminationWatch::received() == SIGHUP) terminal_gone_ = true;
    if (terminal_gone_) {
      [[maybe_unused]] auto ignored = restore_terminal();
      screen_.report_failures(false);
    } else {
      restore_terminal_or_report();
    }
    term::release_stderr_lines();
    tree_.reset();
  }

 private:
  void draw() {
    changed_.take_wake();  // this frame shows every change made so far
    reporting_escapes([this] { succeed_or_fail(screen_.draw_frame(*tree_), "Failed to draw the terminal"); });
  }

  // Hands one event to the tree as it is on screen: when an earlier event (or anything else)
  // changed the tree since the last frame, that frame is drawn first.
  void deliver(const term::Event& event) {
    if (tree_->changed_pending()) draw();
    reporting_escapes([&] { tree_->dispatch(event); });
  }

  // Hands terminal events to the tree, in arrival order, until the tree reports a change.
  // Ctrl+C ends the wait at once and reaches no component; after an exit request the rest of
  // the input is left unread. Only the readiness wait is raced against the tree's change, so
  // the losing side never drops an event.
  asio::awaitable<WaitOutcome> wait_for_news() {
    for (;;) {
      bool delivered = false;
      while (!tree_->exit_requested()) {
        auto event = events_.try_next();
        if (!event.ok()) co_return WaitOutcome::InputClosed;
        if (!*event) break;
        if (ui::is_ctrl_c(**event)) co_return WaitOutcome::CtrlC;
        deliver(**event);
        delivered = true;
      }
      // The components have had the events: draw what they made of them.
      if (delivered) co_return WaitOutcome::TreeChanged;
      auto tree_change = changed_.wait();
      auto input = events_.wait_ready();
      auto termination = termination_->wait();
      auto outcome = co_await (std::move(tree_change) || std::move(input) || std::move(termination));
      if (outcome.index() == 0) co_return WaitOutcome::TreeChanged;
      if (outcome.index() == 2) co_return WaitOutcome::Terminated;
    }
  }

  std::unique_ptr<TerminationWatch> termination_;
  bool terminal_gone_ = false;
  Screen screen_;
  term::EventStream events_;
  rt::Waker changed_;
  std::unique_ptr<ui::Tree> tree_;
};

std::unique_ptr<Session> set_up(ui::MoveFunction<ui::Element()> make_root, asio::any_io_executor executor) {
  install_terminal_restoring_hooks();
  term::hold_stderr_lines();  // until the terminal is given back
  const term::TerminalSize size = take_over_terminal();
  return std::make_unique<Session>(size, std::move(make_root), std::move(executor));
}

}  // namespace

asio::awaitable<void> run_fullscreen(ui::MoveFunction<ui::Element()> make_root) {
  asio::any_io_executor executor = co_await asio::this_coro::executor;
  std::unique_ptr<Session> session = set_up(std::move(make_root), std::move(executor));
  co_await session->run_loop();
  session->restore_and_drop_tree();
  const int signal = TerminationWatch::received();
  session.reset();
  if (passed_on(signal)) pass_on_signal(signal);
}

}  // namespace scrivly::fullscreen
