#pragma once
// ReadContent: the reading page's text pane. A bordered box with the chapter's title on top and
// the read-aloud status below; the chapter text wrapped to the inner width and scrolled by the
// page's scroll fraction; a bar with the line position, the chapter percent and the clock.
//
//   Up/k Down/j      one line; Up on the first line asks prev_chapter(true), Down on the last
//                    asks next_chapter
//   PageUp/PageDown  five lines within the scroll range
//   Home/End         the top and the bottom
//   Left/h Right/l   prev_chapter(false), next_chapter
//   + / -            the read-aloud volume by 0.1, within 0..10
// Keys act on presses only and only while `is_active`.
//
// The text is laid out in the background, from its top, a block at a time: a frame and a key cost
// what the pane shows whatever the chapter's size. Until the layout is complete the line count
// is estimated from the lines made so far, and the pane shows the spinner while the lines it is
// to show are not made yet. A scrollbar is drawn over the right border when there are more lines
// than the pane has rows.

#include <cstdint>
#include <memory>
#include <string>

#include "error/app_error.h"
#include "hooks/key_shortcut_info.h"
#include "novel/reading/shown_content.h"
#include "platform/ui/ui.h"

namespace scrivly {

struct ReadContentProps {
  SharedText content{};  // null: no text
  ContentKey content_key{};  // a new key for every new text
  std::string chapter_name{};
  ui::Handler<void(bool)> prev_chapter{};  // true: from scrolling up past the first line
  ui::Handler<void()> next_chapter{};
  double chapter_percent = 0;
  ui::State<double> line_percent{};  // null: the pane keeps its own
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  bool is_active = false;
  bool loading = false;
  ui::Handler<void(AppError)> show_error{};  // read-aloud asked for after the engine failed to load
};

// The volume after "+" (up) or "-": one step of 0.1 within 0..10, rounded to one decimal.
float step_volume(float volume, bool up);

// The bar's left part, "n/M 行", and its right part, "41.67% 20:15".
std::string content_position_text(std::size_t line, std::size_t scroll_range);
std::string content_progress_text(double chapter_percent, const std::string& clock);

// The help rows of the pane's keys.
KeyShortcutInfo read_content_shortcuts();

// The read-aloud status under the text: "按 p 播放/暂停" while nothing plays.
std::string read_aloud_status(bool playing, float speed, float volume);

ui::Element ReadContent(ui::Hooks& hooks, ReadContentProps props);

}  // namespace scrivly
