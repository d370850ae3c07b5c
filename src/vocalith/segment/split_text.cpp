/*
 * Walks a text line by line and turns it into trimmed segments with byte offsets. split_into()
 * finds the lines, split_line() keeps a short one whole or cuts a long one at marks, and
 * add_piece() stores a piece or sends it back through split_into() at level 1. It goes no deeper,
 * since level 1 stores pieces of any length. The start of each part is passed down, so offsets
 * stay relative to the chapter.
 */
#include "vocalith/segment/split_text.h"

#include "platform/text/trim.h"

namespace scrivly {

namespace {

// The object is never freed, so the references kept by the two accessors stay valid until the
// process ends.
const regex::Regex& compiled(std::string_view pattern) {
  // The patterns are fixed and valid.
  return *new regex::Regex(regex::Regex::compile(pattern).value());
}

void split_into(std::string_view text, int level, std::size_t offset, std::vector<TextSegment>& out);

// A piece of a long line: kept when short enough (or at level 1), else cut at clause marks.
void add_piece(std::string_view piece, int level, std::size_t start, std::vector<TextSegment>& out) {
  if (level != 0 || piece.size() <= kSegmentByteLimit) {
    std::string_view trimmed = text::trim_white_space(piece);
    // The offsets include the white space that the text loses: a piece " Hi!" at byte 10 is stored
    // as "Hi!" with start 10 and end 14.
    if (!trimmed.empty()) out.push_back(TextSegment{std::string(trimmed), start, start + piece.size()});
    return;
  }
  split_into(piece, 1, start, out);
}

void split_line(std::string_view line, int level, std::size_t start, std::vector<TextSegment>& out) {
  std::string_view trimmed = text::trim_white_space(line);
  if (trimmed.empty()) return;
  if (line.size() <= kSegmentByteLimit) {
    out.push_back(TextSegment{std::string(trimmed), start, start + line.size()});
    return;
  }
  const regex::Regex& marks = level == 0 ? sentence_end_regex() : clause_regex();
  std::size_t piece_start = 0;
  regex::CaptureIter matches = marks.captures_iter(line);
  while (std::optional<regex::Span> mark = matches.next_span()) {
    // The mark stays at the end of its piece. In "What?!" the cut after "?" leaves "!" as a piece
    // of its own.
    add_piece(line.substr(piece_start, mark->end - piece_start), level, start + piece_start, out);
    piece_start = mark->end;
  }
  if (piece_start < line.size()) add_piece(line.substr(piece_start), level, start + piece_start, out);
}

void split_into(std::string_view text, int level, std::size_t offset, std::vector<TextSegment>& out) {
  std::size_t line_start = 0;
  while (line_start < text.size()) {
    std::size_t feed = text.find('\n', line_start);
    std::size_t line_end = feed == std::string_view::npos ? text.size() : feed;
    std::size_t content_end = line_end;
    // The test against line_start keeps an empty line from looking at the byte before it, which at
    // the start of the text does not exist.
    if (feed != std::string_view::npos && content_end > line_start && text[content_end - 1] == '\r') --content_end;
    split_line(text.substr(line_start, content_end - line_start), level, offset + line_start, out);
    if (feed == std::string_view::npos) break;
    line_start = feed + 1;
  }
}

}  // namespace

const regex::Regex& sentence_end_regex() {
  static const regex::Regex& pattern = compiled("[。！？!?]");
  return pattern;
}

const regex::Regex& clause_regex() {
  static const regex::Regex& pattern = compiled("[,;:，；：]");
  return pattern;
}

std::vector<TextSegment> split_text(std::string_view text, int level, std::size_t offset) {
  std::vector<TextSegment> segments;
  split_into(text, level, offset, segments);
  return segments;
}

}  // namespace scrivly
