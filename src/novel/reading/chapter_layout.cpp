#include "novel/reading/chapter_layout.h"

#include <algorithm>

#include "novel/reading/content_lines.h"

namespace scrivly {

namespace {

// The end of the piece of at most `limit` bytes from `start`, moved back to a character's first
// byte.
std::size_t piece_end(std::string_view text, std::size_t start, std::size_t limit) {
  std::size_t end = std::min(text.size(), start + limit);
  while (end > start + 1 && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return end;
}

}  // namespace

ChapterLayout::ChapterLayout(SharedText text, std::size_t width)
    : text_(text ? std::move(text) : std::make_shared<const std::string>()),
      width_(width),
      starts_(text_->size()),
      complete_(text_->empty() || width == 0) {}

bool ChapterLayout::wrap_next(std::size_t bytes) {
  const std::string_view all = *text_;
  std::size_t start;
  {
    std::lock_guard lock(mutex_);
    if (complete_) return false;
    start = wrapped_bytes_;
  }
  // Whole paragraphs up to `bytes`, or one piece of a long paragraph.
  std::size_t end = start;
  while (end < all.size() && (end == start || end - start < bytes)) {
    const std::size_t feed = all.find('\n', end);
    const std::size_t paragraph_end = feed == std::string_view::npos ? all.size() : feed + 1;
    if (paragraph_end - end > kLongParagraphBytes) {
      if (end == start) end = piece_end(all, end, kLongParagraphBytes);
      break;
    }
    end = paragraph_end;
  }
  const std::vector<text::LineRange> made = wrap_content(all.substr(start, end - start), width_);
  std::lock_guard lock(mutex_);
  for (const text::LineRange& line : made) starts_.push_back(start + line.start);
  wrapped_bytes_ = end;
  complete_ = end >= all.size();
  return !complete_;
}

ChapterLayout::Progress ChapterLayout::progress() const {
  std::lock_guard lock(mutex_);
  return Progress{.lines = starts_.size(), .wrapped_bytes = wrapped_bytes_, .complete = complete_};
}

std::vector<text::LineRange> ChapterLayout::lines(std::size_t first, std::size_t count) const {
  const std::string_view all = *text_;
  std::lock_guard lock(mutex_);
  const std::size_t made = starts_.size();
  const std::size_t last = std::min(made, first + std::min(count, made));
  std::vector<text::LineRange> out;
  for (std::size_t i = first; i < last; ++i) {
    const std::size_t start = starts_[i];
    // What lies between a line's end and the next line's start is dropped by the wrap: the
    // spaces where it broke, and the line feed (with a carriage return before it).
    std::size_t end = i + 1 < made ? starts_[i + 1] : wrapped_bytes_;
    if (end > start && all[end - 1] == '\n') {
      --end;
      if (end > start && all[end - 1] == '\r') --end;
    }
    while (end > start && all[end - 1] == ' ') --end;
    out.push_back({start, end});
  }
  return out;
}

std::size_t estimated_line_count(const ChapterLayout::Progress& progress, std::size_t text_size) {
  if (progress.complete || progress.wrapped_bytes == 0) return progress.lines;
  const double per_byte = static_cast<double>(progress.lines) / static_cast<double>(progress.wrapped_bytes);
  return progress.lines + static_cast<std::size_t>(per_byte * static_cast<double>(text_size - progress.wrapped_bytes));
}

}  // namespace scrivly
