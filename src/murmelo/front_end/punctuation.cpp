/*
 * Rewrites Chinese punctuation and angle quotes in one left-to-right pass over the UTF-8 bytes.
 */
#include "murmelo/front_end/punctuation.h"

#include <array>
#include <utility>

namespace scrivly::murmelo {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 13> kPunctuation = {{
    {"！", "!"}, {"（", "("}, {"）", ")"}, {"，", ","}, {"：", ":"}, {"；", ";"}, {"？", "?"},
    {"、", ","}, {"。", "."}, {"«", "“"}, {"《", "“"}, {"»", "”"}, {"》", "”"},
}};

}  // namespace

std::string normalize_punctuation(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    bool replaced = false;
    // Every mark in the table starts with a byte of 0x80 or more, so ASCII skips the scan.
    if (static_cast<unsigned char>(text[i]) >= 0x80) {
      for (const auto& [from, to] : kPunctuation) {
        if (text.substr(i).starts_with(from)) {
          out += to;
          i += from.size();
          replaced = true;
          break;
        }
      }
    }
    // An unmatched multi-byte character is copied byte by byte; its continuation bytes cannot
    // match, since each mark begins with a lead byte.
    if (!replaced) out.push_back(text[i++]);
  }
  return out;
}

}  // namespace scrivly::murmelo
