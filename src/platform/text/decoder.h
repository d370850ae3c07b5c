#pragma once
// Decoding UTF-8, GBK and UTF-16 bytes into UTF-8 text, whole or piece by piece.
//
// Each follows the Encoding Standard's decoder: malformed input becomes U+FFFD (one per error,
// the bytes after the error read again) and is noted. GBK is the Standard's gb18030 decoder:
// one-, two- and four-byte sequences; 0x80 is U+20AC; 0xFF and a lone or truncated lead byte are
// errors.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/text/encoding.h"

namespace scrivly::text {

class Decoder {
 public:
  explicit Decoder(Encoding encoding) : encoding_(encoding) {}

  // Decodes the next piece of the input, appending the text to `out`. Without `out` it only
  // checks, and stops at the first malformed byte. A sequence cut by the end of the piece is
  // completed by the next call; with `last` it is malformed.
  void decode(std::string_view bytes, bool last, std::string* out);

  Encoding encoding() const { return encoding_; }
  // Whether anything decoded so far was malformed.
  bool malformed() const { return malformed_; }

 private:
  // Decodes the bytes held back from the previous piece, taking what they need from `bytes`;
  // false when they still wait for more.
  bool finish_pending(std::string_view& bytes, bool last, std::string* out);

  Encoding encoding_;
  unsigned char pending_[4] = {};
  std::size_t pending_size_ = 0;
  bool malformed_ = false;
};

// The byte-order mark at the start of `bytes`: EF BB BF gives UTF-8, FF FE UTF-16LE, FE FF
// UTF-16BE (tried in that order); without one, `fallback` and a mark length of 0.
struct SniffedEncoding {
  Encoding encoding;
  std::size_t mark_length = 0;
};
SniffedEncoding sniff_byte_order_mark(std::string_view bytes, Encoding fallback);

struct DecodedText {
  std::string text;
  Encoding encoding;  // the encoding used
  bool malformed = false;
};

// `bytes` decoded whole in the encoding its byte-order mark names (the mark removed), else in
// `fallback`.
DecodedText decode_with_bom(std::string_view bytes, Encoding fallback);

}  // namespace scrivly::text
