/*
 * Finds the first UTF-8 fault in a byte string and turns text front end errors into two kinds of
 * text. Both texts come from visiting the payload variant, so a new payload type needs a branch in
 * each visitor before the code compiles. The display text is a plain message; the debug text wraps
 * the inner error's debug form in the variant's name.
 */
#include "murmelo/error/g2p_error.h"

#include "platform/base/debug_text.h"
#include "platform/base/overloaded.h"

namespace scrivly::murmelo {

namespace {

// Each byte is printed as a decimal from 0 to 255. The cast to unsigned char matters where char is
// signed: byte 0xC3 would otherwise print as -61.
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

// Scans from lead byte to lead byte and stops at the first fault, so valid_up_to is always the
// index where a character starts.
std::optional<Utf8Error> find_utf8_error(std::string_view bytes) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  std::size_t i = 0;
  while (i < bytes.size()) {
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    // The sequence length and the allowed range of the second byte, by lead byte.
    std::size_t length = 0;
    // Four lead bytes narrow the second byte's range: E0 and F0 to refuse overlong forms, ED to
    // refuse surrogates, F4 to refuse values above U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead == 0xE0) length = 3, low = 0xA0;
    else if (lead == 0xED) length = 3, high = 0x9F;
    else if (lead >= 0xE1 && lead <= 0xEF) length = 3;
    else if (lead == 0xF0) length = 4, low = 0x90;
    else if (lead == 0xF4) length = 4, high = 0x8F;
    else if (lead >= 0xF1 && lead <= 0xF3) length = 4;
    else return Utf8Error{i, 1};
    // Input ending inside a sequence gives no error_len. A wrong byte at offset k gives k, the
    // count of bytes that did fit: E4 B8 at the end is incomplete, while E4 B8 41 gives 2.
    for (std::size_t k = 1; k < length; ++k) {
      if (i + k >= bytes.size()) return Utf8Error{i, std::nullopt};
      const unsigned char next = byte(i + k);
      const bool fits = k == 1 ? next >= low && next <= high : (next & 0xC0) == 0x80;
      if (!fits) return Utf8Error{i, k};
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
