/*
 * Builds debug text by appending to a string. debug_quote escapes one string byte by byte;
 * debug_optional hands its payload to debug_variant unchanged, so the caller quotes it first.
 */
#include "platform/base/debug_text.h"

#include <cstdio>

namespace scrivly {

std::string debug_quote(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out.push_back('"');
  // Unsigned, so that bytes from 0x80 up, as in UTF-8 text, are not negative: they fail the c <
  // 0x20 test and are copied unchanged.
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\0': out += "\\0"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char buf[12];
          std::snprintf(buf, sizeof buf, "\\u{%x}", c);
          out += buf;
        } else {
          out.push_back(static_cast<char>(c));
        }
    }
  }
  out.push_back('"');
  return out;
}

std::string debug_variant(std::string_view name, std::string_view payload) {
  std::string out(name);
  out.push_back('(');
  out += payload;
  out.push_back(')');
  return out;
}

std::string debug_optional(const std::optional<std::string>& payload_debug) {
  return payload_debug ? debug_variant("Some", *payload_debug) : std::string("None");
}

}  // namespace scrivly
