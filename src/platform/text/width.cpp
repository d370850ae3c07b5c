#include "platform/text/width.h"

#include <utf8proc.h>

#include <algorithm>

namespace scrivly::text {
namespace {

bool is_control(utf8proc_int32_t cp) { return cp < 0x20 || (cp >= 0x7f && cp < 0xa0); }

// Decodes one code point at `pos`; returns its byte length, or 0 for invalid UTF-8.
std::size_t decode(std::string_view s, std::size_t pos, utf8proc_int32_t& cp) {
  auto n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(s.data() + pos),
                            static_cast<utf8proc_ssize_t>(s.size() - pos), &cp);
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

int code_point_width(utf8proc_int32_t cp) {
  if (is_control(cp)) return 0;
  return std::clamp(utf8proc_charwidth(cp), 0, 2);
}

}  // namespace

Grapheme grapheme_at(std::string_view s, std::size_t start) {
  auto byte = static_cast<unsigned char>(s[start]);
  bool next_is_ascii = start + 1 >= s.size() || static_cast<unsigned char>(s[start + 1]) < 0x80;
  if (byte < 0x80 && next_is_ascii && !(byte == '\r' && start + 1 < s.size() && s[start + 1] == '\n')) {
    bool control = byte < 0x20 || byte == 0x7f;
    return Grapheme{s.substr(start, 1), control ? 0 : 1, true, control};
  }
  utf8proc_int32_t first = 0;
  std::size_t len = decode(s, start, first);
  if (len == 0) return Grapheme{s.substr(start, 1), 1, false, false};
  Grapheme g;
  g.control = is_control(first);
  g.width = code_point_width(first);
  std::size_t end = start + len;
  utf8proc_int32_t prev = first;
  utf8proc_int32_t state = 0;
  while (end < s.size()) {
    utf8proc_int32_t cp = 0;
    std::size_t n = decode(s, end, cp);
    if (n == 0 || utf8proc_grapheme_break_stateful(prev, cp, &state)) break;
    g.width = std::max(g.width, code_point_width(cp));
    prev = cp;
    end += n;
  }
  if (g.control) g.width = 0;
  g.text = s.substr(start, end - start);
  return g;
}

int grapheme_width(std::string_view cluster) {
  if (cluster.empty()) return 0;
  if (cluster.size() == 1) {
    auto byte = static_cast<unsigned char>(cluster[0]);
    if (byte < 0x80) return (byte < 0x20 || byte == 0x7f) ? 0 : 1;
  }
  int width = 0;
  std::size_t pos = 0;
  while (pos < cluster.size()) {
    utf8proc_int32_t cp = 0;
    std::size_t n = decode(cluster, pos, cp);
    if (n == 0) {
      width = std::max(width, 1);
      ++pos;
      continue;
    }
    width = std::max(width, code_point_width(cp));
    pos += n;
  }
  return width;
}

std::size_t display_width(std::string_view s) {
  std::size_t total = 0;
  for_each_grapheme(s, [&](const Grapheme& g) { total += static_cast<std::size_t>(g.width); });
  return total;
}

}  // namespace scrivly::text
