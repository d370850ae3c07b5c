#pragma once
// HeadlessTerminal: runs a component tree without a terminal, for tests of components and
// pages. It owns a single-threaded io_context as the tree's executor and a buffer of a fixed
// size, and behaves like the render loop: each event but Ctrl+C is dispatched and followed by
// frames until the tree is idle; Ctrl+C reaches no component and only sets ctrl_c_received().
// send_burst and input hand over several events at once, as one read of the terminal would.
//
//   HeadlessTerminal term([] { return component<Page>(); }, 80, 24);   // first frame drawn
//   term.press(term::KeyCode::Char('j'));
//   term.settle();                         // let futures and state writes settle
//   EXPECT_EQ(term.lines()[0], "...");     // rows as text, trailing blanks trimmed
//
// Work on other threads (tasks on the shared runtime) reaches the tree by state writes; wait
// for it with run_until or run_for.

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/term/event.h"
#include "platform/ui/tree.h"
#include "platform/widgets/buffer.h"

namespace scrivly::ui {

class HeadlessTerminal {
 public:
  HeadlessTerminal(MoveFunction<Element()> make_root, std::uint16_t width, std::uint16_t height);
  ~HeadlessTerminal();
  HeadlessTerminal(const HeadlessTerminal&) = delete;
  HeadlessTerminal& operator=(const HeadlessTerminal&) = delete;

  // Updates the tree and draws one frame into a cleared buffer.
  void draw();

  // Ctrl+C: sets ctrl_c_received() and nothing else. Any other event: dispatched, a frame
  // drawn, then settle(). A resize event also resizes the buffer.
  void send(const term::Event& event);
  // A key press (kind Press).
  void press(term::KeyCode code, term::KeyModifiers modifiers = {});
  void press_char(char32_t c, term::KeyModifiers modifiers = {}) { press(term::KeyCode::Char(c), modifiers); }
  // One press per character of the UTF-8 text.
  void type(std::string_view text);
  // Events that arrive together, as the render loop hands them over: in order, each after a
  // frame when the previous one changed the tree; Ctrl+C or an exit request ends the burst.
  // Then a frame and settle().
  void send_burst(const std::vector<term::Event>& events);
  // Terminal input bytes read at once ("ny", "\x1by", a paste), decoded into one burst.
  void input(std::string_view bytes);
  void resize(std::uint16_t width, std::uint16_t height);

  // Runs ready handlers (futures, posted completions) and draws a frame after each change,
  // until nothing is ready and nothing changed, at most `max_rounds` rounds. True when idle.
  // Pending timers do not count as ready work: use run_for to let time pass.
  bool settle(std::size_t max_rounds = 1000);
  // Runs for `duration` of real time, drawing a frame after each change.
  void run_for(std::chrono::milliseconds duration);
  // Runs until `done()` holds (tested after each frame) or `timeout` passes; returns done().
  bool run_until(MoveFunction<bool()> done, std::chrono::milliseconds timeout = std::chrono::seconds(5));

  // The rows of the last frame as text, trailing blanks removed.
  std::vector<std::string> lines() const;
  // lines() joined with '\n'.
  std::string text() const;
  const widgets::Buffer& buffer() const { return buffer_; }

  Tree& tree() { return *tree_; }
  asio::io_context& io() { return io_; }
  bool exit_requested() const { return tree_->exit_requested(); }
  bool ctrl_c_received() const { return ctrl_c_; }
  std::optional<CursorPosition> cursor() const { return tree_->cursor(); }
  std::size_t frame_count() const { return frames_; }

 private:
  bool run_ready_and_draw();

  asio::io_context io_;
  asio::executor_work_guard<asio::io_context::executor_type> work_;
  widgets::Buffer buffer_;
  std::unique_ptr<Tree> tree_;
  bool ctrl_c_ = false;
  std::size_t frames_ = 0;
};

}  // namespace scrivly::ui
