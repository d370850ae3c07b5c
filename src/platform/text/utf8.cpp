/*
 * Writes code points as UTF-8, measures and validates sequences, and repairs invalid text with
 * U+FFFD. Measuring and repairing share one prefix scan, because repair must know how many bytes a
 * broken sequence covers. Validation only needs a yes or no, so it has its own loop with shortcuts
 * for common text.
 */
#include "platform/text/utf8.h"

#include "platform/text/utf8_lead.h"

namespace scrivly::text {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

using detail::utf8_lead;
using Lead = detail::Utf8Lead;

bool is_continuation(unsigned char c) { return detail::is_utf8_continuation(c); }

// How many bytes of the (possibly invalid) sequence at the start of `bytes` are a valid prefix;
// `complete` tells whether they form a whole character.
std::size_t valid_prefix(std::string_view bytes, bool& complete) {
  complete = false;
  auto first = static_cast<unsigned char>(bytes[0]);
  Lead lead = utf8_lead(first);
  if (lead.length == 0) return 0;
  if (lead.length == 1) {
    complete = true;
    return 1;
  }
  std::size_t i = 1;
  for (; i < lead.length && i < bytes.size(); ++i) {
    auto c = static_cast<unsigned char>(bytes[i]);
    // The second byte has its own range because UTF-8 narrows it after some leads: after E0 it
    // starts at A0, which keeps out overlong forms.
    bool ok = i == 1 ? (c >= lead.second_min && c <= lead.second_max) : is_continuation(c);
    if (!ok) return i;
  }
  complete = i == lead.length;
  return i;
}

}  // namespace

// `cp` is not checked, so callers must pass a valid code point, not a surrogate. U+4F60 takes the
// three-byte branch and gives E4 BD A0.
void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Empty, invalid and cut-off input all give 0.
std::size_t utf8_sequence_length(std::string_view bytes) {
  if (bytes.empty()) return 0;
  bool complete = false;
  std::size_t length = valid_prefix(bytes, complete);
  return complete ? length : 0;
}

bool is_valid_utf8(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t pos = 0;
  while (pos < n) {
    if (detail::eight_ascii_bytes_at(p, pos, n)) {
      pos += 8;
      continue;
    }
    // The common three-byte form (most CJK) without the table's cases.
    if (p[pos] >= 0xE1 && p[pos] <= 0xEC && pos + 3 <= n && is_continuation(p[pos + 1]) &&
        is_continuation(p[pos + 2])) {
      // Leads E1 to EC allow any continuation byte second, so the plain test is enough. E0 and ED
      // are stricter and go through the table.
      pos += 3;
      continue;
    }
    const Lead lead = utf8_lead(p[pos]);
    // The length is checked before any later byte is read; `n - pos` cannot wrap, as `pos` is
    // below `n` here.
    if (lead.length == 0 || lead.length > n - pos) return false;
    if (lead.length > 1 && (p[pos + 1] < lead.second_min || p[pos + 1] > lead.second_max)) return false;
    for (std::size_t i = 2; i < lead.length; ++i) {
      if (!is_continuation(p[pos + i])) return false;
    }
    pos += lead.length;
  }
  return true;
}

std::string decode_utf8_lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    // Copy a run of ASCII at once.
    std::size_t run = pos;
    while (run < bytes.size() && static_cast<unsigned char>(bytes[run]) < 0x80) ++run;
    out.append(bytes.data() + pos, run - pos);
    pos = run;
    // The prefix scan reads the first byte, so it must not run on an empty rest.
    if (pos >= bytes.size()) break;
    bool complete = false;
    std::size_t length = valid_prefix(bytes.substr(pos), complete);
    if (complete) {
      out.append(bytes.data() + pos, length);
      pos += length;
    } else {
      out.append(kReplacement);
      // A broken sequence gets one mark for its whole valid prefix: E4 BD 41 becomes U+FFFD and
      // "A". A length of 0 still moves one byte on, or the loop would never end.
      pos += length == 0 ? 1 : length;
    }
  }
  return out;
}

}  // namespace scrivly::text
