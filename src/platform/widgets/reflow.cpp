/*
 * Turns a styled line into drawable clusters, then groups them into rows that are index ranges
 * into that cluster list, so no text is copied. The clusters view the spans' text, so the line
 * must outlive them. wrap_words settles the leading blanks first, then takes a run of blanks and a
 * word at a time.
 */
#include "platform/widgets/reflow.h"

#include "platform/text/width.h"

namespace scrivly::widgets {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool is_blank(std::string_view symbol) { return symbol == " " || symbol == "\xE3\x80\x80"; }

}  // namespace

void line_graphemes(const Line& line, std::vector<StyledGrapheme>& out) {
  for (const Span& span : line.spans) {
    const Style style = line.style.patch(span.style);
    text::for_each_grapheme(span.content, [&](const text::Grapheme& g) {
      if (g.control || g.width == 0) return;
      out.push_back(StyledGrapheme{g.valid ? g.text : kReplacement, static_cast<std::uint16_t>(g.width), style});
    });
  }
}

std::vector<RowRange> wrap_words(const std::vector<StyledGrapheme>& g, std::uint16_t width, bool trim) {
  std::vector<RowRange> rows;
  if (width == 0) return rows;
  const std::size_t n = g.size();
  std::size_t i = 0;
  RowRange row;
  std::size_t row_width = 0;
  auto row_empty = [&] { return row.end == row.begin; };
  auto emit = [&] {
    rows.push_back(row);
    row_width = 0;
  };

  // Blanks starting the line.
  if (trim) {
    while (i < n && is_blank(g[i].symbol)) ++i;
  } else {
    while (i < n && is_blank(g[i].symbol) && row_width + g[i].width <= width) row_width += g[i++].width;
    row.end = i;
    // The leading blanks overflow: those that fit form a row and the rest are dropped. At width 4,
    // six spaces before a word give a row of four spaces, then the word's row.
    if (i < n && is_blank(g[i].symbol)) {
      emit();
      while (i < n && is_blank(g[i].symbol)) ++i;
      row = RowRange{i, i};
    }
  }
  if (row_empty()) row = RowRange{i, i};

  while (i < n) {
    std::size_t blanks_width = 0;
    while (i < n && is_blank(g[i].symbol)) blanks_width += g[i++].width;
    const std::size_t word_begin = i;
    std::size_t word_width = 0;
    while (i < n && !is_blank(g[i].symbol)) word_width += g[i++].width;
    // row.end moves only once a word is placed, so these blanks stay outside the row.
    if (word_begin == i) break;  // blanks ending the line

    if (!row_empty() && row_width + blanks_width + word_width <= width) {
      row.end = i;
      row_width += blanks_width + word_width;
      continue;
    }
    if (row_empty() && word_width <= width) {
      row = RowRange{word_begin, i};
      row_width = word_width;
      continue;
    }
    // Handles both a word that moves whole to the next row and one that must be split: at width 4,
    // ten narrow clusters become 4, 4 and 2. Starting at word_begin drops the blanks before it.
    if (!row_empty()) emit();
    row = RowRange{word_begin, word_begin};
    for (std::size_t k = word_begin; k < i; ++k) {
      // The row_empty test gives each row at least one cluster, even one 2 wide at width 1.
      if (row_width + g[k].width > width && !row_empty()) {
        emit();
        row = RowRange{k, k};
      }
      row.end = k + 1;
      row_width += g[k].width;
    }
  }
  if (!row_empty() || rows.empty()) rows.push_back(row);
  return rows;
}

}  // namespace scrivly::widgets
