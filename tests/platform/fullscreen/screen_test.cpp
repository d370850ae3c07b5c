/*
 * Draws a one-label component tree through Screen and compares the exact terminal bytes of each
 * frame. The fixture stands in for the terminal: one callback collects what Screen writes, the
 * other reports a size the test can change. Tests alter props or size and then call draw(), so
 * each expected string is the difference from the frame before.
 */
#include "platform/fullscreen/screen.h"

#include <asio/io_context.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/debug_text.h"
#include "platform/ui/ui.h"

namespace scrivly::fullscreen {
namespace {

struct LabelProps {
  std::string text;
  std::optional<ui::CursorPosition> cursor{};
};

ui::Element Label(ui::Hooks& hooks, LabelProps props) {
  if (props.cursor) hooks.request_cursor(props.cursor->x, props.cursor->y);
  return ui::text({.text = widgets::Text(props.text)});
}

// A screen whose frames are collected as strings, over a terminal whose size the test sets.
struct ScreenFixture : ::testing::Test {
  asio::io_context io;
  // Declared before screen and therefore destroyed after it, because Screen's destructor may still
  // write a cursor sequence into this vector.
  std::vector<std::string> frames;
  term::TerminalSize size{8, 2};
  LabelProps props{.text = "ab"};
  // The lambda copies props whenever it is called, which is how a test's change to props reaches
  // the next draw.
  ui::Tree tree{[this] { return ui::component<Label>(LabelProps(props)); }, io.get_executor()};
  std::unique_ptr<Screen> screen = std::make_unique<Screen>(
      size,
      [this](std::string_view bytes) -> Status<IoError> {
        frames.emplace_back(bytes);
        return Unit{};
      },
      [this]() -> Result<term::TerminalSize, IoError> { return size; });

  // Returns the last write of this frame in quoted form, or an empty string if nothing was
  // written. Earlier frames are cleared first, so frames.size() afterwards counts the writes of
  // one draw.
  std::string draw() {
    frames.clear();
    EXPECT_TRUE(screen->draw_frame(tree).ok());
    return frames.empty() ? "" : debug_quote(frames.back());
  }
};

TEST_F(ScreenFixture, WritesOnlyChangedCellsOncePerFrame) {
  EXPECT_EQ(draw(), debug_quote("\x1b[1;1Hab\x1b[0m\x1b[?25l"));
  EXPECT_EQ(draw(), "") << "nothing changed: nothing written";
  props.text = "ac";
  // Terminal positions count from 1: the changed cell is at x 1, y 0, hence row 1, column 2. The
  // cursor is already hidden, so no hide sequence follows.
  EXPECT_EQ(draw(), debug_quote("\x1b[1;2Hc\x1b[0m"));
  EXPECT_EQ(frames.size(), 1u);
}

TEST_F(ScreenFixture, ResizeClearsTheScreenAndRedrawsEverything) {
  draw();
  size = {5, 3};
  EXPECT_EQ(draw(), debug_quote("\x1b[2J\x1b[1;1Hab\x1b[0m"));
  EXPECT_EQ(screen->viewport(), (widgets::Rect{0, 0, 5, 3}));
  EXPECT_EQ(tree.terminal_size(), (ui::Size{5, 3}));
}

TEST_F(ScreenFixture, ShowsTheCursorWhereAComponentAsksAndHidesItOtherwise) {
  props.cursor = ui::CursorPosition{1, 0};
  // No show sequence is expected, as no earlier frame has hidden the cursor; the last draw below
  // does need one.
  EXPECT_EQ(draw(), debug_quote("\x1b[1;1Hab\x1b[0m\x1b[1;2H"));
  EXPECT_FALSE(screen->cursor_hidden());
  props.cursor.reset();
  EXPECT_EQ(draw(), debug_quote("\x1b[?25l"));
  EXPECT_TRUE(screen->cursor_hidden());
  props.cursor = ui::CursorPosition{0, 1};
  EXPECT_EQ(draw(), debug_quote("\x1b[?25h\x1b[2;1H"));
}

TEST_F(ScreenFixture, DroppingTheScreenShowsAHiddenCursor) {
  draw();
  ASSERT_TRUE(screen->cursor_hidden());
  frames.clear();
  screen.reset();
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0], "\x1b[?25h");
}

TEST_F(ScreenFixture, AFailedSizeQueryIsTheFrameError) {
  Screen failing(
      size, [](std::string_view) -> Status<IoError> { return Unit{}; },
      []() -> Result<term::TerminalSize, IoError> { return err(IoError::from_errno(ENOTTY)); });
  auto status = failing.draw_frame(tree);
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error().os_code(), ENOTTY);
}

}  // namespace
}  // namespace scrivly::fullscreen
