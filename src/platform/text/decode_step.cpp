#include <cstdint>
#include <cstring>

#include "platform/text/decode_step.h"
#include "platform/text/utf8_lead.h"

namespace scrivly::text::detail {

namespace {

bool is_continuation(unsigned char c) { return is_utf8_continuation(c); }

}  // namespace

Step utf8_step(const unsigned char* p, std::size_t n) {
  const Utf8Lead lead = utf8_lead(p[0]);
  if (lead.length == 0) return {Step::Error, 1};
  if (lead.length == 1) return {Step::Char, 1, p[0]};
  char32_t code_point = p[0] & (0xFF >> (lead.length + 1));
  for (std::size_t i = 1; i < lead.length; ++i) {
    if (i >= n) return {Step::NeedMore};
    const unsigned char c = p[i];
    const bool ok = i == 1 ? (c >= lead.second_min && c <= lead.second_max) : is_continuation(c);
    if (!ok) return {Step::Error, i};
    code_point = code_point << 6 | (c & 0x3F);
  }
  return {Step::Char, lead.length, code_point};
}

Step utf16_step(const unsigned char* p, std::size_t n, bool big_endian) {
  auto unit_at = [&](std::size_t i) -> char32_t {
    return big_endian ? (p[i] << 8 | p[i + 1]) : (p[i + 1] << 8 | p[i]);
  };
  if (n < 2) return {Step::NeedMore};
  const char32_t unit = unit_at(0);
  if (unit < 0xD800 || unit > 0xDFFF) return {Step::Char, 2, unit};
  if (unit >= 0xDC00) return {Step::Error, 2};
  if (n < 4) return {Step::NeedMore};
  const char32_t low = unit_at(2);
  if (low < 0xDC00 || low > 0xDFFF) return {Step::Error, 2};
  return {Step::Char, 4, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)};
}

std::size_t valid_utf8_prefix(const unsigned char* p, std::size_t n) {
  std::size_t i = 0;
  while (i < n) {
    if (eight_ascii_bytes_at(p, i, n)) {
      i += 8;
      continue;
    }
    const unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    // The common three-byte case first.
    if (c >= 0xE1 && c <= 0xEC && i + 3 <= n && is_continuation(p[i + 1]) && is_continuation(p[i + 2])) {
      i += 3;
      continue;
    }
    const Step step = utf8_step(p + i, n - i);
    if (step.kind != Step::Char) return i;
    i += step.consumed;
  }
  return i;
}

}  // namespace scrivly::text::detail
