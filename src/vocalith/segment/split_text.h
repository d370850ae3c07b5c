#pragma once
// Cuts a chapter into segments: each line is one segment unless it is longer than 200 bytes;
// a longer line is cut after its sentence marks, and a sentence piece still longer than 200
// bytes after its clause marks. Offsets are byte offsets into the chapter text.

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/regex/regex.h"
#include "vocalith/segment/text_segment.h"

namespace scrivly {

// Lines and pieces up to this many bytes (untrimmed) stay whole.
inline constexpr std::size_t kSegmentByteLimit = 200;

// "[。！？!?]" and "[,;:，；：]", compiled once per process.
const regex::Regex& sentence_end_regex();
const regex::Regex& clause_regex();

// `level` 0 cuts long lines at sentence marks (and long sentences again at level 1); level 1
// cuts at clause marks and keeps every piece. `offset` is where `text` lies in the chapter.
std::vector<TextSegment> split_text(std::string_view text, int level, std::size_t offset);

}  // namespace scrivly
