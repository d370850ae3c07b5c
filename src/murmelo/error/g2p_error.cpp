#include "murmelo/error/g2p_error.h"

#include "platform/base/debug_text.h"
#include "platform/base/overloaded.h"
#include "platform/text/utf8.h"

namespace scrivly::murmelo {

namespace {

std::string nul_debug(const NulError& e) {
  std::string out = "NulError(" + std::to_string(e.position) + ", [";
  for (std::size_t i = 0; i < e.bytes.size(); ++i) {
    if (i > 0) out += ", ";
    out += std::to_string(static_cast<unsigned char>(e.bytes[i]));
  }
  return out + "])";
}

std::string utf8_display(const Utf8Error& e) {
  if (e.error_len)
    return "invalid utf-8 sequence of " + std::to_string(*e.error_len) + " bytes from index " +
           std::to_string(e.valid_up_to);
  return "incomplete utf-8 byte sequence from index " + std::to_string(e.valid_up_to);
}

std::string utf8_debug(const Utf8Error& e) {
  return "Utf8Error { valid_up_to: " + std::to_string(e.valid_up_to) +
         ", error_len: " + debug_optional(e.error_len ? std::optional(std::to_string(*e.error_len)) : std::nullopt) +
         " }";
}

}  // namespace

std::optional<Utf8Error> find_utf8_error(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::size_t length = text::utf8_sequence_length(bytes.substr(i));
    if (length == 0) {
      // A sequence cut off by the end is incomplete; anything else is invalid at its maximal
      // valid prefix (at least one byte).
      std::size_t prefix = 1;
      const auto lead = static_cast<unsigned char>(bytes[i]);
      const std::size_t expected = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
      while (prefix < expected && i + prefix < bytes.size() &&
             (static_cast<unsigned char>(bytes[i + prefix]) & 0xC0) == 0x80 &&
             text::utf8_sequence_length(bytes.substr(i, prefix + 1)) == 0)
        ++prefix;
      const bool cut_off = lead >= 0xC2 && lead <= 0xF4 && i + prefix == bytes.size() && prefix < expected;
      if (cut_off) return Utf8Error{i, std::nullopt};
      return Utf8Error{i, prefix};
    }
    i += length;
  }
  return std::nullopt;
}

std::string G2PError::display() const {
  return std::visit(Overloaded{
                        [](const EmptyData&) -> std::string { return "EmptyData"; },
                        [](const NulError& e) { return "nul byte found in provided data at position: " + std::to_string(e.position); },
                        [](const PinyinError& e) { return e.display(); },
                        [](const regex::RegexError& e) { return e.display(); },
                        [](const Utf8Error& e) { return utf8_display(e); },
                    },
                    payload_);
}

std::string G2PError::debug() const {
  return std::visit(Overloaded{
                        [](const EmptyData&) -> std::string { return "EnptyData"; },
                        [](const NulError& e) { return debug_variant("Nul", nul_debug(e)); },
                        [](const PinyinError& e) { return debug_variant("Pinyin", e.debug()); },
                        [](const regex::RegexError& e) { return debug_variant("Regex", e.debug()); },
                        [](const Utf8Error& e) { return debug_variant("Utf8", utf8_debug(e)); },
                    },
                    payload_);
}

}  // namespace scrivly::murmelo
