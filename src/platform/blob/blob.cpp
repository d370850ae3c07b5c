/*
 * Unpacks a zstd frame in one call, into a string sized from the frame's header.
 */
#include "platform/blob/blob.h"

#include <zstd.h>

namespace scrivly::blob {

std::string decompress(std::string_view frame) {
  const unsigned long long size = ZSTD_getFrameContentSize(frame.data(), frame.size());
  // Without a recorded size the output cannot be allocated up front, so such frames give an empty
  // string.
  if (size == ZSTD_CONTENTSIZE_ERROR || size == ZSTD_CONTENTSIZE_UNKNOWN) return {};
  std::string out(static_cast<std::size_t>(size), '\0');
  const std::size_t written = ZSTD_decompress(out.data(), out.size(), frame.data(), frame.size());
  if (ZSTD_isError(written) || written != out.size()) return {};
  return out;
}

}  // namespace scrivly::blob
