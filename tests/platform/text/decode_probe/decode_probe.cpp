// Reads one byte sequence per line, in hexadecimal, and decodes each on its own with the
// encoding named by the first argument: prints "ERR" for malformed input, else the code points
// in hexadecimal, separated by spaces.

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "platform/text/decoder.h"
#include "platform/text/encoding.h"
#include "platform/text/hex.h"

using scrivly::text::Decoder;
using scrivly::text::Encoding;

namespace {

std::string bytes_from_hex(const std::string& hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<char>(scrivly::text::hex_digit_value(hex[i]) * 16 +
                                      scrivly::text::hex_digit_value(hex[i + 1])));
  }
  return bytes;
}

// The code points of valid UTF-8 text.
std::string code_points_in_hex(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t cp = length == 1 ? c : c & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) cp = cp << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%s%X", out.empty() ? "" : " ", static_cast<unsigned>(cp));
    out += buffer;
    i += length;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::optional<Encoding> encoding = scrivly::text::encoding_for_label(argv[1]);
  if (!encoding) return 2;
  std::ios::sync_with_stdio(false);
  std::string line;
  std::string output;
  while (std::getline(std::cin, line)) {
    Decoder decoder(*encoding);
    std::string text;
    decoder.decode(bytes_from_hex(line), true, &text);
    output += decoder.malformed() ? "ERR" : code_points_in_hex(text);
    output += '\n';
  }
  std::cout << output;
  return 0;
}
