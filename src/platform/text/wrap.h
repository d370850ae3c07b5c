#pragma once
// Wrapping text to a width in display columns.
//
// Lines break where the Unicode line-breaking rules (UAX #14) allow it, so between two Chinese
// characters too, and after the hyphen inside a word. A word wider than the width is broken
// between its grapheme clusters. Each paragraph (text between line feeds) is broken by optimal
// fit: the choice of breaks that keeps the gaps at the ends of lines small and even over the
// whole paragraph, found in time linear in its length for a given width. Spaces where a line
// breaks are dropped; a line keeps the spaces inside it and those that begin a paragraph.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace scrivly::text {

// One wrapped line: the bytes [start, end) of the wrapped text.
struct LineRange {
  std::size_t start = 0;
  std::size_t end = 0;
  friend bool operator==(const LineRange&, const LineRange&) = default;
};

// The lines of `text` wrapped at `width` columns (a width of 0 counts as 1), in order. Every line
// feed ends a line; an empty text gives one empty line.
std::vector<LineRange> wrap_lines(std::string_view text, std::size_t width);

// The wrapped lines joined by line feeds.
std::string fill(std::string_view text, std::size_t width);

namespace detail {
// One unit the breaker places: a word (or a piece of one) and the spaces after it.
struct Word {
  std::size_t start = 0;      // byte offset in the text
  std::size_t end = 0;        // end of the word, before its spaces
  std::size_t width = 0;      // columns of the word
  std::size_t space_end = 0;  // end of its spaces
  std::size_t space_width = 0;
};

// Breaks paragraphs by optimal fit, keeping its working space from one paragraph to the next.
class ParagraphBreaker {
 public:
  // Appends the lines of one paragraph's `words` at `width` columns.
  void run(const std::vector<Word>& words, std::size_t width, std::vector<LineRange>& lines);

 private:
  struct Candidate {
    std::size_t start;  // the line's first word
    std::size_t from;   // the first end it wins
  };
  std::vector<std::int64_t> offset_;
  std::vector<std::int64_t> ends_;
  std::vector<std::int64_t> cost_;
  std::vector<std::size_t> line_start_;
  std::vector<Candidate> candidates_;
};

// The line-break action after each byte of `text` (libunibreak's LINEBREAK_* values, as
// set_linebreaks_utf8 gives them for the whole text).
std::vector<char> line_break_opportunities(std::string_view text);

// The library's actions for the whole of `text`, into `breaks` (text.size() bytes).
void library_line_breaks(std::string_view text, char* breaks);

// wrap_lines with the given break actions, one per byte of `text`.
std::vector<LineRange> wrap_lines_at(std::string_view text, std::size_t width, const char* breaks);
}  // namespace detail

}  // namespace scrivly::text
