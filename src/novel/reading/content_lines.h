#pragma once
// The display lines of a chapter text in the content pane: the text wrapped to the pane's inner
// width, and the segment being read aloud drawn in a highlight style.
//
// The segment is found by its own words at or after its byte offset, and highlighted on the
// wrapped lines by its byte range: wrapping is the same with or without a highlight, and nothing
// is inserted into the text.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vocalith/segment/text_segment.h"
#include "platform/text/wrap.h"
#include "platform/widgets/style.h"
#include "platform/widgets/text.h"

namespace scrivly {

// A chapter text as the pane shows it: CR LF line ends made LF, every other control character
// replaced (a tab as spaces), so the text measured and the text drawn agree. The page stores
// this form, and read-aloud segments are taken from it.
// A text moved in is changed in place, without a second copy.
std::string chapter_display_text(std::string text);

// The wrapped lines of `text` at `width` columns, as byte ranges: no lines for an empty text or
// a width of 0, no empty line after a final line feed, a carriage return before a line feed left
// out.
std::vector<text::LineRange> wrap_content(std::string_view text, std::size_t width);

// The byte range of `segment` in `text`: the first occurrence of its words at or after its
// start. nullopt when there is none (the text changed, or the start lies past its end).
std::optional<text::LineRange> locate_segment(std::string_view text, const TextSegment& segment);

// The lines of `text` cut at `lines` (from wrap_content), the bytes of `highlight_range` in
// `highlight`, the rest plain.
std::vector<widgets::Line> content_lines(std::string_view text, const std::vector<text::LineRange>& lines,
                                         std::optional<text::LineRange> highlight_range,
                                         widgets::Style highlight);

// wrap_content and content_lines in one: the spoken segment highlighted when it is found, plain
// lines otherwise.
std::vector<widgets::Line> build_content_lines(std::string_view text, const std::optional<TextSegment>& segment,
                                               std::size_t width, widgets::Style highlight);

}  // namespace scrivly
