#pragma once
// The wrapped lines of one chapter text at one width, made a block of paragraphs at a time from
// the top, so that a text of any size can be laid out in the background while the lines made
// so far are read. Only the line starts are kept; a line's end is found again from the next
// start. The lines are those of wrap_content, except that a paragraph longer than
// kLongParagraphBytes is wrapped one piece of that size at a time (a line ends where a piece
// ends). One thread makes lines while others read them.

#include <cstddef>
#include <mutex>
#include <string_view>
#include <vector>

#include "novel/reading/line_starts.h"
#include "novel/reading/shown_content.h"
#include "platform/text/wrap.h"

namespace scrivly {

class ChapterLayout {
 public:
  static constexpr std::size_t kLongParagraphBytes = std::size_t{1} << 20;

  ChapterLayout(SharedText text, std::size_t width);

  // Wraps the paragraphs that begin in the next `bytes` of text (at least one paragraph, at most
  // kLongParagraphBytes of one). Returns false once the whole text is laid out.
  bool wrap_next(std::size_t bytes);

  struct Progress {
    std::size_t lines = 0;          // lines made so far
    std::size_t wrapped_bytes = 0;  // the text before this byte is laid out
    bool complete = false;
  };
  Progress progress() const;

  // The byte ranges of lines [first, first + count) among those made so far.
  std::vector<text::LineRange> lines(std::size_t first, std::size_t count) const;

  std::string_view text() const { return *text_; }
  std::size_t width() const { return width_; }

 private:
  const SharedText text_;
  const std::size_t width_;
  mutable std::mutex mutex_;
  LineStarts starts_;
  std::size_t wrapped_bytes_ = 0;
  bool complete_ = false;
};

// The line count to scroll by while the layout is not complete: the lines made so far, and for
// the rest of the text as many per byte as so far. Exact once complete.
std::size_t estimated_line_count(const ChapterLayout::Progress& progress, std::size_t text_size);

}  // namespace scrivly
