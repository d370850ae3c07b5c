/*
 * Turns byte strings and numbers into C++ source text and saves it. byte_array wraps the literal
 * from string_literal in a named array, and view_of gives the expression that reads that array
 * back at its full length.
 */
#include "tools/g2p_data/source_writer.h"

#include <cmath>
#include <cstdio>
#include <fstream>

namespace scrivly::tools {
namespace {

constexpr std::size_t kBytesPerLine = 64;

bool is_octal_digit(char c) { return c >= '0' && c <= '7'; }

}  // namespace

std::string string_literal(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 3 + bytes.size() / kBytesPerLine * 4 + 8);
  out += "\"";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0 && i % kBytesPerLine == 0) out += "\"\n\"";
    const auto b = static_cast<unsigned char>(bytes[i]);
    // A question mark is escaped too, since two in a row could begin a trigraph.
    if (b >= 0x20 && b < 0x7F && b != '"' && b != '\\' && b != '?') {
      out.push_back(static_cast<char>(b));
      continue;
    }
    // The shortest octal escape that the next character cannot lengthen.
    const bool next_is_digit = i + 1 < bytes.size() && (i + 1) % kBytesPerLine != 0 && is_octal_digit(bytes[i + 1]);
    char escape[8];
    // Byte 0 before the character 1 must be written as \0001, because \01 would read as byte 1; at
    // a line's end the closing quote already stops the escape.
    if (next_is_digit)
      std::snprintf(escape, sizeof escape, "\\%03o", b);
    else
      std::snprintf(escape, sizeof escape, "\\%o", b);
    out += escape;
  }
  out += "\"";
  return out;
}

std::string double_literal(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%a", value);
  return text;
}

std::string byte_array(const std::string& name, std::string_view bytes) {
  return "constexpr char " + name + "[] =\n" + string_literal(bytes) + ";\n\n";
}

// Leaves out the literal's closing zero; taking the size from the array keeps zero bytes inside
// the data.
std::string view_of(const std::string& name) { return "std::string_view(" + name + ", sizeof " + name + " - 1)"; }

bool write_source(const std::string& path, const std::string& code) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << code;
  return static_cast<bool>(file);
}

}  // namespace scrivly::tools
