#pragma once
// use_read_aloud: the content pane's read-aloud. The shown chapter is read by a TTSChapter job
// on a playback sink of the loaded engine's output; the segment being spoken follows the sound.
// A new text stops the sink and cancels the job; with auto-play on a chapter starts by itself
// and its end asks for the next chapter; a changed voice replays the segment being spoken; a
// changed speed or volume reaches the sink at once. Without a loaded engine nothing plays; when
// its load failed, the 'p' key hands the load's error to `show_error`.

#include <optional>
#include <string>

#include "error/app_error.h"
#include "novel/reading/shown_content.h"
#include "platform/ui/ui.h"
#include "vocalith/segment/text_segment.h"

namespace scrivly {

struct ReadAloud {
  bool is_playing = false;
  // The segment whose sound started last (kept after a chapter change until the next event).
  std::optional<TextSegment> spoken_segment;
  // The 'p' key: starts reading the shown text, or pauses and resumes it.
  ui::MoveFunction<void()> toggle;
};

// Call once per render of the pane, with its text, the text's key (a new key is a new text), its
// next-chapter handler and where a failed engine load is shown.
ReadAloud use_read_aloud(ui::Hooks& hooks, const SharedText& text, ContentKey text_key,
                         const ui::Handler<void()>& next_chapter, ui::Handler<void(AppError)> show_error);

}  // namespace scrivly
