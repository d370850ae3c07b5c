#include "platform/segmenter/han.h"

#include "platform/text/utf8.h"

namespace scrivly::segmenter {

char32_t decode_slow(std::string_view s, std::size_t pos, std::size_t& length) {
  const auto b0 = static_cast<unsigned char>(s[pos]);
  length = text::utf8_sequence_length(s.substr(pos));
  if (length == 0) {
    length = 1;
    return 0xFFFD;
  }
  char32_t c = b0 & (0xFF >> (length + 1));
  for (std::size_t i = 1; i < length; ++i) c = (c << 6) | (static_cast<unsigned char>(s[pos + i]) & 0x3F);
  return c;
}

void character_offsets(std::string_view s, std::vector<std::uint32_t>& offsets) {
  offsets.clear();
  std::size_t pos = 0;
  while (pos < s.size()) {
    offsets.push_back(static_cast<std::uint32_t>(pos));
    std::size_t length = 0;
    decode_at(s, pos, length);
    pos += length;
  }
  offsets.push_back(static_cast<std::uint32_t>(s.size()));
}

std::vector<std::string_view> characters(std::string_view s) {
  std::vector<std::string_view> out;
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
  std::size_t end = begin;
  for (std::size_t pos = begin; pos < s.size();) {
    std::size_t length = 0;
    const bool white = is_white_space(decode_at(s, pos, length));
    pos += length;
    if (!white) end = pos;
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
