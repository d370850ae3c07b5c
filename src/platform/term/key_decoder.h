#pragma once
// Decodes the byte stream read from a terminal into key events.
//
// One read can hold several keys ("jj", an arrow sequence followed by a letter), and a key's
// bytes can be split over two reads (a UTF-8 character, an escape sequence). Bytes that may
// still grow into a longer key are held until more input arrives or flush() gives up waiting,
// a lone ESC among them (it may begin a sequence split between two reads): however the reads
// split a stream, it decodes to the same events.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/term/event.h"

namespace scrivly::term {

class KeyDecoder {
 public:
  // Appends bytes read from the terminal.
  void feed(std::string_view bytes);

  // The next complete event, or nothing when the held bytes are empty or an unfinished key.
  std::optional<Event> next();

  // True when bytes of an unfinished key are held.
  bool has_pending() const { return pos_ < buffer_.size(); }

  // Takes the held bytes as they stand: an unfinished escape sequence becomes Esc followed by
  // its remaining bytes as keys; an unfinished UTF-8 character is dropped. Call next() after.
  void flush();

 private:
  void compact();

  std::string buffer_;
  std::size_t pos_ = 0;        // start of the bytes not yet decoded
  std::size_t flush_end_ = 0;  // bytes before this are decoded without waiting for more
  bool dropping_overlong_ = false;  // inside an overlong escape sequence
};

// Decodes a whole byte string at once, as if no more input followed.
std::vector<Event> decode_keys(std::string_view bytes);

}  // namespace scrivly::term
