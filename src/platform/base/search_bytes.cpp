#include "platform/base/search_bytes.h"

#include <cstring>

namespace scrivly {

std::size_t search_bytes(const char* data, std::size_t n, std::string_view pattern) {
#if defined(_GNU_SOURCE) || defined(__APPLE__)
  // memmem: a GNU extension in glibc, part of macOS's C library.
  const void* found = ::memmem(data, n, pattern.data(), pattern.size());
  return found ? static_cast<std::size_t>(static_cast<const char*>(found) - data) : std::string_view::npos;
#else
  return std::string_view(data, n).find(pattern);
#endif
}

}  // namespace scrivly
