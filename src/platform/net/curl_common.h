#pragma once
// What every libcurl transfer of the process shares: proxies from the environment and the
// translation of libcurl's result codes into HttpError.

#include <curl/curl.h>

#include <chrono>
#include <string>

#include "platform/net/http_error.h"

namespace scrivly::net::detail {

// The proxy for a scheme as users set it: "<scheme>_proxy", then "all_proxy", each in lower then
// upper case; empty for none.
std::string proxy_for(const std::string& scheme);
// no_proxy, or NO_PROXY.
std::string no_proxy();

// What every GET of the process sets: the URL, http and https only (redirects too, at most
// `max_redirects`), the connect time-out, the stall limit (under one byte a second for
// `stall_timeout`), the proxies and the error buffer.
struct GetOptions {
  long max_redirects = 10;
  std::chrono::milliseconds connect_timeout{30000};
  std::chrono::seconds stall_timeout{60};
};
void set_get_options(CURL* easy, const std::string& url, char* error_buffer, const GetOptions& options);

HttpErrorKind kind_of(CURLcode code);
// The error of a failed transfer: libcurl's text for `code`, then its error buffer's detail.
HttpError transfer_error(CURLcode code, const std::string& url, const char* error_buffer);

}  // namespace scrivly::net::detail
