/*
 * Builds the HTTP client of one source from its settings and sends its GET requests. Creation
 * settles the headers first, then the timeouts and limits, and makes the token bucket last, so a
 * failure in an earlier step starts no refill task. A request passes the bucket, if there is one,
 * before its address is resolved and sent.
 */
#include "ruvesta/http_client/http_client.h"

#include <algorithm>
#include <climits>
#include <map>

#include "platform/json/json.h"
#include "ruvesta/error/platform/platform_errors.h"
#include "ruvesta/http_client/resolve_url.h"

namespace scrivly::ruvesta {

namespace {

using HeaderMap = std::map<std::string, std::string>;

// The header text of the source replaces the map of its httpConfig whole.
EngineResult<HeaderMap> default_headers(const BookSource& source) {
  // With headers in neither place the map is empty, which is not an error.
  if (!source.header) return source.http_config.header.value_or(HeaderMap{});
  auto parsed = json::from_text<HeaderMap>(*source.header);
  if (!parsed) return err(from_json_error(parsed.error()));
  return std::move(parsed).value();
}

// Stops at the first bad entry, in name order because the map is sorted; one bad header fails the
// whole client.
EngineResult<net::Headers> checked_headers(const HeaderMap& map) {
  net::Headers headers;
  headers.reserve(map.size());
  for (const auto& [name, value] : map) {
    if (!net::is_valid_header_name(name)) {
      return err(BookSourceError::other("header name is not valid: invalid HTTP header name"));
    }
    if (!net::is_valid_header_value(value)) {
      return err(BookSourceError::other("header value is not valid: failed to parse header value"));
    }
    headers.emplace_back(name, value);
  }
  return headers;
}

// libcurl takes the limit as a long count of milliseconds, and 0 as no limit at all: a limit of
// 0 ms is kept as the smallest one it has.
std::chrono::milliseconds total_timeout(std::uint64_t milliseconds) {
  // The upper bound keeps the value within a long: where that has 32 bits, the longest limit is
  // 2147483647 ms, about 24 days.
  const std::uint64_t clamped = std::clamp<std::uint64_t>(milliseconds, 1, LONG_MAX);
  return std::chrono::milliseconds(static_cast<std::chrono::milliseconds::rep>(clamped));
}

}  // namespace

EngineResult<HttpClient> HttpClient::create(const BookSource& source, const RequestLimits& limits) {
  SCRIVLY_TRY_ASSIGN(HeaderMap header_map, default_headers(source));
  net::HttpClientConfig config;
  SCRIVLY_TRY_ASSIGN(config.default_headers, checked_headers(header_map));
  // The choice goes by presence, not value: a respond_time of 0 still wins and becomes 1 ms. With
  // neither set, the config keeps its own default.
  if (auto timeout = source.respond_time ? source.respond_time : source.http_config.timeout) {
    config.total_timeout = total_timeout(*timeout);
  }
  config.connect_timeout = limits.connect_timeout;
  config.stall_timeout = limits.stall_timeout;
  config.max_body_bytes = limits.max_body_bytes;
  auto client = net::HttpClient::create(std::move(config));
  if (!client) return err(from_http_error(client.error()));

  std::optional<TokenBucket> rate_limiter;
  if (const auto& limit = source.http_config.rate_limit) {
    SCRIVLY_TRY_ASSIGN(rate_limiter, TokenBucket::create(*limit));
  }
  return HttpClient(std::move(client).value(), source.book_source_url, std::move(rate_limiter));
}

rt::Awaitable<EngineResult<net::HttpResponse>> HttpClient::get(std::string url) const {
  // The token is spent even if the request then fails; nothing gives it back.
  if (rate_limiter_) {
    auto token = rate_limiter_->acquire();
    co_await std::move(token);
  }
  auto request = client_.get(resolve_url(base_url_, url));
  auto response = co_await std::move(request);
  if (!response) co_return err(from_http_error(response.error()));
  co_return std::move(response).value();
}

}  // namespace scrivly::ruvesta
