#pragma once
// What every libcurl transfer of the process shares: proxies from the environment and the
// translation of libcurl's result codes into HttpError.

#include <curl/curl.h>

#include <string>

#include "platform/net/http_error.h"

namespace scrivly::net::detail {

// The proxy for a scheme as users set it: "<scheme>_proxy", then "all_proxy", each in lower then
// upper case; empty for none.
std::string proxy_for(const std::string& scheme);
// no_proxy, or NO_PROXY.
std::string no_proxy();

HttpErrorKind kind_of(CURLcode code);
// The error of a failed transfer: libcurl's text for `code`, then its error buffer's detail.
HttpError transfer_error(CURLcode code, const std::string& url, const char* error_buffer);

}  // namespace scrivly::net::detail
