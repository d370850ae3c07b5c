#pragma once
// Absolute http(s) URLs: checked and normalised before a request is made.

#include <string>
#include <string_view>

#include "platform/base/result.h"
#include "platform/net/http_error.h"

namespace scrivly::net {

// Percent-encodes the bytes a URL cannot carry as they are (spaces, controls, non-ASCII, and
// characters such as '"', '<', '>'), leaving existing %XX escapes and the URL's structure alone.
std::string encode_url_text(std::string_view url);

// The URL in normal form (lower-case scheme, "/" path when empty), when it is absolute,
// has a host and uses http or https. Anything else (a relative path, file:, ftp:, ...) fails.
Result<std::string, HttpError> normalize_http_url(std::string_view url);

// The scheme of a normalised URL ("http" or "https").
std::string url_scheme(std::string_view normalized_url);

}  // namespace scrivly::net
