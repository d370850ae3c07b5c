#pragma once
// The full-screen terminal: a viewport the size of the terminal, the current and the previous
// frame, and whether the cursor is hidden. Each frame is written with one write; only the
// cells that changed since the previous frame are sent.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/io_error.h"
#include "platform/base/result.h"
#include "platform/term/tty.h"
#include "platform/ui/tree.h"
#include "platform/widgets/buffer.h"

namespace scrivly::fullscreen {

class Screen {
 public:
  // Where the bytes of a frame go (standard output in the product).
  using Sink = std::function<Status<IoError>(std::string_view bytes)>;
  // How the terminal size is read before each frame.
  using SizeQuery = std::function<Result<term::TerminalSize, IoError>()>;

  Screen(term::TerminalSize size, Sink sink, SizeQuery size_query);
  // Shows the cursor again if it is hidden; a failure is reported on standard error unless
  // report_failures(false) was called (the terminal has gone).
  ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Updates the tree, follows a size change (clear screen, new buffers, previous frame reset),
  // draws the tree, writes the changed cells and the cursor, swaps the frames and writes.
  Status<IoError> draw_frame(ui::Tree& tree);

  widgets::Rect viewport() const { return viewport_; }
  bool cursor_hidden() const { return cursor_hidden_; }
  void report_failures(bool report) { report_failures_ = report; }

 private:
  Sink sink_;
  SizeQuery size_query_;
  widgets::Rect viewport_;
  widgets::Buffer current_;
  widgets::Buffer previous_;
  bool cursor_hidden_ = false;
  bool report_failures_ = true;
  std::vector<widgets::CellUpdate> updates_;  // kept to reuse its storage
  std::string output_;
};

}  // namespace scrivly::fullscreen
