#pragma once
// G2PError: the error of the text front end (text to phonemes).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "murmelo/error/pinyin_error.h"
#include "platform/regex/regex_error.h"

namespace scrivly::murmelo {

// A word handed to the English engine holds a NUL byte.
// Display: "nul byte found in provided data at position: 1". Debug: NulError(1, [97, 0]).
struct NulError {
  std::size_t position = 0;  // of the first NUL
  std::string bytes;         // the whole word
  friend bool operator==(const NulError&, const NulError&) = default;
};

// Bytes that are not UTF-8: the length of the valid prefix and, for a bad sequence (not one
// cut off at the end), its length.
// Display: "invalid utf-8 sequence of 1 bytes from index 2" or
// "incomplete utf-8 byte sequence from index 2".
// Debug: Utf8Error { valid_up_to: 2, error_len: Some(1) }.
struct Utf8Error {
  std::size_t valid_up_to = 0;
  std::optional<std::size_t> error_len;
  friend bool operator==(const Utf8Error&, const Utf8Error&) = default;
};

// The first UTF-8 error in `bytes`, or nullopt when they are valid.
std::optional<Utf8Error> find_utf8_error(std::string_view bytes);

// The variants in declaration order.
enum class G2PErrorKind : std::uint8_t { EnptyData, Nul, Pinyin, Regex, Utf8 };

class G2PError {
 public:
  struct EmptyData {
    friend bool operator==(EmptyData, EmptyData) = default;
  };
  using Payload = std::variant<EmptyData, NulError, PinyinError, regex::RegexError, Utf8Error>;

  static G2PError empty_data() { return G2PError(EmptyData{}); }
  G2PError(NulError e) : payload_(std::move(e)) {}
  G2PError(PinyinError e) : payload_(std::move(e)) {}
  G2PError(regex::RegexError e) : payload_(std::move(e)) {}
  G2PError(Utf8Error e) : payload_(std::move(e)) {}

  G2PErrorKind kind() const { return static_cast<G2PErrorKind>(payload_.index()); }
  const Payload& payload() const { return payload_; }

  // "EmptyData", the NUL position text, the pinyin error's text, the pattern error's text or
  // the UTF-8 error's text.
  std::string display() const;
  // EnptyData, Nul(NulError(1, [97, 0])), Pinyin(FinalNotFound("yo")), Regex(...), Utf8(...).
  std::string debug() const;

  friend bool operator==(const G2PError&, const G2PError&) = default;

 private:
  explicit G2PError(EmptyData e) : payload_(e) {}
  Payload payload_;
};

}  // namespace scrivly::murmelo
