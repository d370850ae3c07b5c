#include "platform/html/control_marks.h"

#include <cstring>

namespace scrivly::html {
namespace {

constexpr std::string_view kPlane16 = "\xF4\x8F";  // the first two bytes of U+10F000 to U+10FFFF

// The control character (0x01 to 0x9F) starting at html[i] and its length in bytes, or length 0.
struct Control {
  unsigned char code = 0;
  std::size_t length = 0;
};

Control control_at(std::string_view html, std::size_t i) {
  const auto byte = static_cast<unsigned char>(html[i]);
  if (byte < 0x20) {
    const bool kept = byte == 0 || byte == '\t' || byte == '\n' || byte == '\f' || byte == '\r';
    return kept ? Control{} : Control{byte, 1};
  }
  if (byte == 0x7F) return Control{byte, 1};
  if (byte == 0xC2 && i + 1 < html.size()) {
    const auto next = static_cast<unsigned char>(html[i + 1]);
    if (next >= 0x80 && next <= 0x9F) return Control{next, 2};
  }
  return Control{};
}

// U+10FF00 + code in UTF-8: F4 8F, then BC + (code >> 6), then 80 + (code & 0x3F).
void append_mark(std::string& out, unsigned char code) {
  out.append(kPlane16);
  out.push_back(static_cast<char>(0xBC + (code >> 6)));
  out.push_back(static_cast<char>(0x80 + (code & 0x3F)));
}

// The character a mark at `in` (which starts with kPlane16) stands for, or -1.
int marked_code(const char* in) {
  const auto third = static_cast<unsigned char>(in[2]);
  if (third < 0xBC || third > 0xBE) return -1;
  const auto fourth = static_cast<unsigned char>(in[3]);
  if (fourth < 0x80 || fourth > 0xBF) return -1;
  const int code = ((third - 0xBC) << 6) | (fourth - 0x80);
  return code >= 0x01 && code <= 0x9F ? code : -1;
}

}  // namespace

std::optional<std::string> mark_controls(std::string_view html) {
  if (html.find(kPlane16) != std::string_view::npos) return std::nullopt;
  std::optional<std::string> out;
  for (std::size_t i = 0; i < html.size();) {
    const Control control = control_at(html, i);
    if (control.length == 0) {
      if (out) out->push_back(html[i]);
      ++i;
      continue;
    }
    if (!out) {
      out.emplace();
      out->reserve(html.size() + 16);
      out->append(html.substr(0, i));
    }
    append_mark(*out, control.code);
    i += control.length;
  }
  return out;
}

void unmark_controls(char* text) {
  char* out = std::strstr(text, kPlane16.data());
  if (out == nullptr) return;
  for (const char* in = out; *in != '\0';) {
    const int code = std::strncmp(in, kPlane16.data(), kPlane16.size()) == 0 ? marked_code(in) : -1;
    if (code < 0) {
      *out++ = *in++;
      continue;
    }
    if (code >= 0x80) *out++ = '\xC2';
    *out++ = static_cast<char>(code);
    in += 4;
  }
  *out = '\0';
}

}  // namespace scrivly::html
