#pragma once
// The HTTP client of one book source: the source's default headers, timeout and cookie store,
// its rate limit, and request addresses resolved against its base address. Copies share the
// connection cache, the cookies and the token bucket.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "platform/net/http_client.h"
#include "platform/runtime/runtime.h"
#include "ruvesta/book_source/book_source.h"
#include "ruvesta/error/book_source_error.h"
#include "ruvesta/http_client/rate_limiter/token_bucket.h"

namespace scrivly::ruvesta {

// Guards that hold for every request whatever the source says.
struct RequestLimits {
  std::chrono::milliseconds connect_timeout = net::HttpClientConfig{}.connect_timeout;
  std::chrono::seconds stall_timeout = net::HttpClientConfig{}.stall_timeout;  // below 1 byte/s this long
  std::size_t max_body_bytes = net::HttpClientConfig{}.max_body_bytes;
};

class HttpClient {
 public:
  // Default headers: the source's `header` text (a JSON object of strings) when present, else
  // the `header` map of its `httpConfig`. Timeout: `respondTime`, else `httpConfig.timeout`.
  // Fails with Json (a bad header text), OtherError (a bad header name or value, or a rate
  // limit that cannot drive a bucket) or Http. With a rate limit it starts the refill task.
  static EngineResult<HttpClient> create(const BookSource& source, const RequestLimits& limits = {});

  // Takes a token first when the source has a rate limit, then sends a GET request for `url`
  // resolved against the base address. The status is not examined.
  rt::Awaitable<EngineResult<net::HttpResponse>> get(std::string url) const;

  const std::string& base_url() const { return base_url_; }
  const std::optional<TokenBucket>& rate_limiter() const { return rate_limiter_; }

 private:
  HttpClient(net::HttpClient client, std::string base_url, std::optional<TokenBucket> rate_limiter)
      : client_(std::move(client)), base_url_(std::move(base_url)), rate_limiter_(std::move(rate_limiter)) {}

  net::HttpClient client_;
  std::string base_url_;
  std::optional<TokenBucket> rate_limiter_;
};

}  // namespace scrivly::ruvesta
