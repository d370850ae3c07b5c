/*
 * Splits data texts into lines and fields and steps through UTF-8 by character. The stepping
 * functions share decode_at, which reports at least one byte even for invalid input, so their
 * loops always advance. Results are views or offsets into the caller's text.
 */
#include "platform/segmenter/han.h"

#include "platform/text/utf8.h"

namespace scrivly::segmenter {

std::string_view next_line(std::string_view& text) {
  const std::size_t end = text.find('\n');
  const std::string_view line = text.substr(0, end);
  // A last line without a line feed is taken whole, and a final line feed yields no extra empty
  // line.
  text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  return line;
}

std::string_view next_field(std::string_view& line) {
  while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  const std::size_t end = line.find(' ');
  const std::string_view field = line.substr(0, end);
  // The space that ended the field stays in front; the next call skips it.
  line.remove_prefix(end == std::string_view::npos ? line.size() : end);
  return field;
}

char32_t decode_slow(std::string_view s, std::size_t pos, std::size_t& length) {
  const auto b0 = static_cast<unsigned char>(s[pos]);
  length = text::utf8_sequence_length(s.substr(pos));
  if (length == 0) {
    length = 1;
    return 0xFFFD;
  }
  // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for two, three or four bytes. F0 A0
  // 80 80 goes through 0, 0x20 and 0x800 to 0x20000.
  char32_t c = b0 & (0xFF >> (length + 1));
  for (std::size_t i = 1; i < length; ++i) c = (c << 6) | (static_cast<unsigned char>(s[pos + i]) & 0x3F);
  return c;
}

void character_offsets(std::string_view s, std::vector<std::uint32_t>& offsets) {
  offsets.clear();
  offsets.reserve(s.size() + 1);
  std::size_t pos = 0;
  while (pos < s.size()) {
    offsets.push_back(static_cast<std::uint32_t>(pos));
    std::size_t length = 0;
    decode_at(s, pos, length);
    pos += length;
  }
  // Character i therefore spans offsets[i] to offsets[i + 1], the last one included; an empty text
  // gives just 0.
  offsets.push_back(static_cast<std::uint32_t>(s.size()));
}

std::vector<std::string_view> characters(std::string_view s) {
  std::vector<std::string_view> out;
  out.reserve(s.size());
  for (std::size_t pos = 0; pos < s.size();) {
    std::size_t length = 0;
    decode_at(s, pos, length);
    out.push_back(s.substr(pos, length));
    pos += length;
  }
  return out;
}

std::string_view trim_white_space(std::string_view s) {
  std::size_t begin = 0;
  while (begin < s.size()) {
    std::size_t length = 0;
    if (!is_white_space(decode_at(s, begin, length))) break;
    begin += length;
  }
  std::size_t end = s.size();
  while (end > begin) {
    // The start of the last character before `end`.
    std::size_t start = end - 1;
    while (start > begin && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80 && end - start < 4) --start;
    std::size_t length = 0;
    const char32_t c = decode_at(s, start, length);
    // The guessed start must decode exactly up to `end`; a stray continuation byte after a space
    // fails this and ends the trimming.
    if (start + length != end || !is_white_space(c)) break;
    end = start;
  }
  return s.substr(begin, end - begin);
}

std::size_t character_count(std::string_view s) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < s.size(); ++count) {
    std::size_t length = 0;
    decode_at(s, pos, length);
    pos += length;
  }
  return count;
}

}  // namespace scrivly::segmenter
