/*
 * Builds the address to request by joining text, without normalising it.
 */
#include "ruvesta/http_client/resolve_url.h"

namespace scrivly::ruvesta {

std::string resolve_url(std::string_view base_url, std::string_view url) {
  if (url.size() >= 4 && url.starts_with("http")) return std::string(url);
  std::string resolved;
  resolved.reserve(base_url.size() + 1 + url.size());
  resolved += base_url;
  // With base "b", both "x" and "/x" give "b/x".
  if (!url.starts_with('/')) resolved += '/';
  resolved += url;
  return resolved;
}

}  // namespace scrivly::ruvesta
