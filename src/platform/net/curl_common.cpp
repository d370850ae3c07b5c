/*
 * Sets the options common to GET transfers and turns a failed transfer's code into an HttpError.
 * The proxy variables are read at each set_get_options() call, so a changed environment affects
 * the next handle configured, not earlier ones. Calls go through the table from curl(), so
 * load_curl() must have succeeded before a handle is configured or an error is built.
 */
#include "platform/net/curl_common.h"

#include "platform/net/curl_api.h"
#include "platform/net/url.h"

#include <cctype>
#include <cstdlib>
#include <optional>

namespace scrivly::net::detail {

namespace {

std::optional<std::string> environment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  // A variable that is set but empty counts as unset, so an empty http_proxy still lets HTTP_PROXY
  // or all_proxy apply.
  if (value == nullptr || value[0] == '\0') return std::nullopt;
  return std::string(value);
}

std::string upper(std::string text) {
  // toupper is undefined for negative values other than EOF, which a plain char above 127 may be.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

std::string proxy_for(const std::string& scheme) {
  for (const std::string& name : {scheme + "_proxy", std::string("all_proxy")}) {
    if (auto value = environment(name)) return *value;
    if (auto value = environment(upper(name))) return *value;
  }
  return "";
}

std::string no_proxy() {
  if (auto value = environment("no_proxy")) return *value;
  return environment("NO_PROXY").value_or("");
}

void set_get_options(CURL* easy, const std::string& url, char* error_buffer, const GetOptions& options) {
  const CurlApi& api = curl();
  // libcurl copies string options, so the temporaries below may die after each call. It keeps only
  // the pointer to the error buffer, which must outlive its use by the handle.
  api.easy_setopt(easy, CURLOPT_URL, url.c_str());
  api.easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  // Transfers run off the main thread, where libcurl must not use signals for its time-outs.
  api.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  api.easy_setopt(easy, CURLOPT_ERRORBUFFER, error_buffer);
  api.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  api.easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  api.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  api.easy_setopt(easy, CURLOPT_MAXREDIRS, options.max_redirects);
  api.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connect_timeout.count()));
  api.easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
  api.easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(options.stall_timeout.count()));
  api.easy_setopt(easy, CURLOPT_PROXY, proxy_for(url_scheme(url)).c_str());
  api.easy_setopt(easy, CURLOPT_NOPROXY, no_proxy().c_str());
}

HttpErrorKind kind_of(CURLcode code) {
  // The connect time-out and the stall limit both arrive as CURLE_OPERATIONTIMEDOUT, hence
  // Timeout. Codes without a case, such as CURLE_FAILED_INIT, become Request.
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT: return HttpErrorKind::Timeout;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION: return HttpErrorKind::Connect;
    case CURLE_TOO_MANY_REDIRECTS: return HttpErrorKind::Redirect;
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_BAD_CONTENT_ENCODING: return HttpErrorKind::Body;
    default: return HttpErrorKind::Request;
  }
}

HttpError transfer_error(CURLcode code, const std::string& url, const char* error_buffer) {
  std::string message = curl().easy_strerror(code);
  if (error_buffer != nullptr && error_buffer[0] != '\0') message += std::string(": ") + error_buffer;
  return HttpError(kind_of(code), url, std::move(message));
}

}  // namespace scrivly::net::detail
