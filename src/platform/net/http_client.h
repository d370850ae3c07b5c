#pragma once
// An HTTP client over libcurl. Copies share one cookie store and connection cache; requests run
// on the curl driver thread, so awaiting one never blocks a worker thread.
//
// Only http and https are spoken, redirects included (at most 10 in a row). Bodies are capped
// (32 MiB by default); every request has a connect timeout and aborts when the server stalls,
// besides the optional total timeout. Proxies come from the environment (http_proxy, https_proxy,
// all_proxy, no_proxy, in lower or upper case).

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/result.h"
#include "platform/net/http_error.h"
#include "platform/runtime/runtime.h"

namespace scrivly::net {

using Headers = std::vector<std::pair<std::string, std::string>>;

struct HttpClientConfig {
  // Sent with every request; a name given again replaces the earlier one (names compare without
  // case). "Accept: */*" is sent unless an accept header is given.
  Headers default_headers;
  std::optional<std::chrono::milliseconds> total_timeout;
  std::chrono::milliseconds connect_timeout{30000};
  // A transfer slower than one byte a second for this long is aborted.
  std::chrono::seconds stall_timeout{60};
  std::size_t max_body_bytes = 32u << 20;
  long max_redirects = 10;
};

struct HttpResponse {
  long status = 0;
  Headers headers;  // of the last response when redirects were followed
  std::string body;
  std::string url;  // the final URL

  // The body decoded as UTF-8, invalid sequences replaced by U+FFFD.
  std::string text() const;
  // The first header of that name (without regard to case).
  std::optional<std::string> header(std::string_view name) const;
};

class HttpClient {
 public:
  static Result<HttpClient, HttpError> create(HttpClientConfig config);

  // A GET request for an absolute http(s) URL.
  rt::Awaitable<Result<HttpResponse, HttpError>> get(std::string url) const;

 private:
  struct Shared;
  explicit HttpClient(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

  std::shared_ptr<Shared> shared_;
};

// Whether `name` is a valid header name (a token) and `value` a valid header value (tabs and
// bytes from 0x20 up, except 0x7F).
bool is_valid_header_name(std::string_view name);
bool is_valid_header_value(std::string_view value);

}  // namespace scrivly::net
