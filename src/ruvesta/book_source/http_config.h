#pragma once
// The request settings of a book source. Every member may be absent (a missing key or null).

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/json/describe.h"
#include "ruvesta/book_source/rate_limit.h"

namespace scrivly::ruvesta {

struct HttpConfig {
  std::optional<std::uint64_t> timeout;                      // milliseconds
  std::optional<std::map<std::string, std::string>> header;  // header name to value
  std::optional<RateLimit> rate_limit;

  friend bool operator==(const HttpConfig&, const HttpConfig&) = default;
};

constexpr auto json_description(json::Type<HttpConfig>) {
  return json::record<HttpConfig>("HttpConfig", json::field("timeout", &HttpConfig::timeout),
                                  json::field("header", &HttpConfig::header),
                                  json::field("rateLimit", &HttpConfig::rate_limit));
}

}  // namespace scrivly::ruvesta
