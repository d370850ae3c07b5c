/*
 * Turns a component tree into terminal bytes, one frame per call. The tree draws into a blank
 * buffer, its difference from the last frame is encoded along with the cursor state, and the sink
 * gets the result. The two buffers then trade places, so the frame just drawn becomes the next
 * base for comparison.
 */
#include "platform/fullscreen/screen.h"

#include <unistd.h>

#include <utility>

#include "platform/term/escape.h"
#include "platform/term/frame_encoder.h"
#include "platform/term/output.h"

namespace scrivly::fullscreen {

namespace escape = term::escape;

namespace {
widgets::Rect full_screen(term::TerminalSize size) { return widgets::Rect{0, 0, size.cols, size.rows}; }
}  // namespace

Screen::Screen(term::TerminalSize size, Sink sink, SizeQuery size_query)
    : sink_(std::move(sink)),
      size_query_(std::move(size_query)),
      viewport_(full_screen(size)),
      current_(viewport_),
      previous_(viewport_) {}

Screen::~Screen() {
  if (!cursor_hidden_) return;
  auto status = sink_(escape::kShowCursor);
  if (status.ok() || !report_failures_) return;
  const std::string message = "Failed to show the cursor: " + status.error().display() + "\n";
  [[maybe_unused]] auto ignored = term::write_all(STDERR_FILENO, message);
}

Status<IoError> Screen::draw_frame(ui::Tree& tree) {
  tree.update();
  output_.clear();

  SCRIVLY_TRY_ASSIGN(const term::TerminalSize size, size_query_());
  const widgets::Rect area = full_screen(size);
  if (area != viewport_) {
    output_ += escape::kClearScreen;
    viewport_ = area;
    current_.resize(area);
    previous_.resize(area);
    // The clear leaves the terminal blank, so the base must be blank too: cells equal to the old
    // frame would otherwise not be sent again.
    previous_.reset();
    tree.set_terminal_size(ui::Size{size.cols, size.rows});
  }

  tree.draw(current_, viewport_);
  current_.diff_into(previous_, updates_);
  term::encode_frame(updates_, output_);

  // Follows the cells, since writing them moves the terminal's cursor. A visible cursor is placed
  // again even when no cell changed.
  if (const auto cursor = tree.cursor()) {
    if (cursor_hidden_) output_ += escape::kShowCursor;
    escape::append_move_to(output_, cursor->x, cursor->y);
    cursor_hidden_ = false;
  } else if (!cursor_hidden_) {
    output_ += escape::kHideCursor;
    cursor_hidden_ = true;
  }

  std::swap(current_, previous_);
  current_.reset();
  if (output_.empty()) return Unit{};
  return sink_(output_);
}

}  // namespace scrivly::fullscreen
