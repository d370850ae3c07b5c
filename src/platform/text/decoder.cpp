/*
 * Turns encoded bytes into UTF-8 text piece by piece, or only checks them when no output string is
 * given. Each call first completes the sequence held back from the piece before, then moves
 * through the new bytes and keeps an unfinished tail for the next call. Pieces must therefore
 * arrive in order, with the last flag on the final one, or a cut-off tail goes unreported. The
 * whole-text helper picks the encoding from a byte-order mark and skips the mark before decoding.
 */
#include "platform/text/decoder.h"

#include <algorithm>
#include <cstring>

#include "platform/text/decode_step.h"
#include "platform/text/utf8.h"

namespace scrivly::text {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

const unsigned char* bytes_of(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

}  // namespace

bool Decoder::finish_pending(std::string_view& bytes, bool last, std::string* out) {
  while (pending_size_ > 0) {
    unsigned char joined[8];
    const std::size_t taken = std::min(sizeof pending_ - pending_size_, bytes.size());
    std::memcpy(joined, pending_, pending_size_);
    if (taken > 0) std::memcpy(joined + pending_size_, bytes.data(), taken);  // data() may be null
    const std::size_t size = pending_size_ + taken;
    detail::Step step = detail::decode_step(encoding_, joined, size);
    if (step.kind == detail::Step::NeedMore) {
      if (!last) {
        std::memcpy(pending_, joined, size);
        pending_size_ = size;
        bytes.remove_prefix(taken);
        return false;
      }
      // No more input can come, so everything joined counts as one error and the loop ends with
      // nothing held.
      step = {detail::Step::Error, size};
    }
    if (step.kind == detail::Step::Char) {
      if (out) append_utf8(*out, step.code_point);
    } else {
      malformed_ = true;
      if (out) out->append(kReplacement);
    }
    // Bytes used beyond the held ones came from the new piece. With E4 BD held and A0 next, three
    // are consumed, so one leaves `bytes`.
    if (step.consumed >= pending_size_) {
      bytes.remove_prefix(step.consumed - pending_size_);
      pending_size_ = 0;
    } else {
      // An error can drop fewer bytes than are held. GBK 81 30 followed by 41 drops only 81; 30
      // stays held and is decoded on the next turn.
      std::memmove(pending_, pending_ + step.consumed, pending_size_ - step.consumed);
      pending_size_ -= step.consumed;
    }
  }
  return true;
}

void Decoder::decode(std::string_view bytes, bool last, std::string* out) {
  if (!out && malformed_) return;
  if (!finish_pending(bytes, last, out)) return;
  const unsigned char* p = bytes_of(bytes);
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    if (encoding_ == Encoding::Utf8) {
      const std::size_t valid = detail::valid_utf8_prefix(p + i, n - i);
      if (out) out->append(bytes.data() + i, valid);
      i += valid;
      // A step needs at least one byte, so the end must be caught here.
      if (i == n) break;
    } else if (encoding_ == Encoding::Gbk && !out) {
      // Used only when checking: GBK characters still need converting for output, whereas valid
      // UTF-8 is copied as it stands.
      i += detail::valid_gbk_prefix(p + i, n - i);
      if (i == n) break;
    }
    const detail::Step step = detail::decode_step(encoding_, p + i, n - i);
    if (step.kind == detail::Step::NeedMore) {
      if (!last) {
        // An unfinished sequence is at most three bytes long, so it fits in `pending_`.
        pending_size_ = n - i;
        std::memcpy(pending_, p + i, pending_size_);
        return;
      }
      malformed_ = true;
      if (out) out->append(kReplacement);
      return;
    }
    if (step.kind == detail::Step::Char) {
      if (out) append_utf8(*out, step.code_point);
    } else {
      malformed_ = true;
      if (!out) return;
      out->append(kReplacement);
    }
    i += step.consumed;
  }
}

SniffedEncoding sniff_byte_order_mark(std::string_view bytes, Encoding fallback) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return {Encoding::Utf8, 3};
  if (bytes.starts_with("\xFF\xFE")) return {Encoding::Utf16Le, 2};
  if (bytes.starts_with("\xFE\xFF")) return {Encoding::Utf16Be, 2};
  return {fallback, 0};
}

DecodedText decode_with_bom(std::string_view bytes, Encoding fallback) {
  const SniffedEncoding sniffed = sniff_byte_order_mark(bytes, fallback);
  Decoder decoder(sniffed.encoding);
  DecodedText result{{}, sniffed.encoding, false};
  // Only a starting size: two GBK bytes can become three in UTF-8.
  result.text.reserve(bytes.size());
  decoder.decode(bytes.substr(sniffed.mark_length), true, &result.text);
  result.malformed = decoder.malformed();
  return result;
}

}  // namespace scrivly::text
