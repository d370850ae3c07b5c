#include "platform/text/width.h"

#include <utf8proc.h>

#include <algorithm>

namespace scrivly::text {
namespace {

bool is_control(utf8proc_int32_t cp) { return cp < 0x20 || (cp >= 0x7f && cp < 0xa0); }

// decode for sequences other than ASCII and three bytes.
[[gnu::noinline]] std::size_t decode_other(std::string_view s, std::size_t pos, utf8proc_int32_t& cp) {
  auto n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(s.data() + pos),
                            static_cast<utf8proc_ssize_t>(s.size() - pos), &cp);
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

// Decodes one code point at `pos`; returns its byte length, or 0 for invalid UTF-8.
// ASCII and three-byte sequences (nearly all of the text drawn) are decoded inline.
inline std::size_t decode(std::string_view s, std::size_t pos, utf8proc_int32_t& cp) {
  const auto b0 = static_cast<unsigned char>(s[pos]);
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  if ((b0 & 0xf0) == 0xe0 && pos + 2 < s.size()) {
    const auto b1 = static_cast<unsigned char>(s[pos + 1]), b2 = static_cast<unsigned char>(s[pos + 2]);
    if ((b1 & 0xc0) == 0x80 && (b2 & 0xc0) == 0x80) {
      cp = ((b0 & 0x0f) << 12) | ((b1 & 0x3f) << 6) | (b2 & 0x3f);
      if (cp >= 0x800 && (cp < 0xd800 || cp > 0xdfff)) return 3;
    }
  }
  return decode_other(s, pos, cp);
}

int code_point_width(utf8proc_int32_t cp) {
  if (is_control(cp)) return 0;
  return std::clamp(utf8proc_charwidth(cp), 0, 2);
}

// Width of code points that never join a cluster with what follows and whose width is plain:
// Latin letters, box drawing, common punctuation and the CJK blocks; -1 for any other.
int plain_width(utf8proc_int32_t cp) {
  if (cp >= 0x4e00 && cp <= 0x9fff) return 2;
  if (cp >= 0x3400 && cp <= 0x4dbf) return 2;
  if (cp >= 0x3000 && cp <= 0x3029) return 2;
  if (cp >= 0xff01 && cp <= 0xff60) return 2;
  if (cp >= 0xa0 && cp <= 0x2ff && cp != 0xad) return 1;
  if (cp >= 0x2500 && cp <= 0x259f) return 1;
  if (cp >= 0x2010 && cp <= 0x2027) return 1;
  return -1;
}

// Code points before which a cluster always ends when it started with a plain one.
bool starts_cluster(utf8proc_int32_t cp) { return cp < 0x300 || plain_width(cp) >= 0; }

}  // namespace

namespace detail {

Grapheme grapheme_at_slow(std::string_view s, std::size_t start) {
  auto byte = static_cast<unsigned char>(s[start]);
  bool next_is_ascii = start + 1 >= s.size() || static_cast<unsigned char>(s[start + 1]) < 0x80;
  if (byte < 0x80 && next_is_ascii && !(byte == '\r' && start + 1 < s.size() && s[start + 1] == '\n')) {
    bool control = byte < 0x20 || byte == 0x7f;
    return Grapheme{s.substr(start, 1), control ? 0 : 1, true, control};
  }
  utf8proc_int32_t first = 0;
  std::size_t len = decode(s, start, first);
  if (len == 0) return Grapheme{s.substr(start, 1), 1, false, false};
  if (int w = plain_width(first); w >= 0) {
    utf8proc_int32_t next = 0;
    if (start + len >= s.size() || (decode(s, start + len, next) > 0 && starts_cluster(next))) {
      return Grapheme{s.substr(start, len), w, true, false};
    }
  }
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

}  // namespace detail

int grapheme_width(std::string_view cluster) {
  if (cluster.empty()) return 0;
  if (cluster.size() == 1) {
    auto byte = static_cast<unsigned char>(cluster[0]);
    if (byte < 0x80) return (byte < 0x20 || byte == 0x7f) ? 0 : 1;
  }
  utf8proc_int32_t first = 0;
  std::size_t first_len = decode(cluster, 0, first);
  if (first_len == cluster.size()) {
    if (int w = plain_width(first); w >= 0) return w;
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
