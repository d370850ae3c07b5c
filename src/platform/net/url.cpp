/*
 * Checks and normalises URLs with libcurl's URL parser. normalize_http_url first escapes the text
 * with encode_url_text, then parses it, checks scheme and host, and returns the URL as libcurl
 * writes it back. Errors carry the URL as the caller gave it.
 */
#include "platform/net/url.h"

#include <memory>

#include "platform/net/curl_api.h"
#include "platform/text/hex.h"

namespace scrivly::net {

namespace {

struct UrlDeleter {
  void operator()(CURLU* url) const { detail::curl().url_cleanup(url); }
};
struct CurlStringDeleter {
  void operator()(char* text) const { detail::curl().free(text); }
};

bool needs_encoding(unsigned char c) {
  return c <= 0x20 || c >= 0x7f || c == '"' || c == '<' || c == '>' || c == '`' || c == '{' || c == '}' ||
         c == '|' || c == '\\' || c == '^';
}

HttpError url_error(std::string_view url, std::string message) {
  return HttpError(HttpErrorKind::Url, std::string(url), std::move(message));
}

}  // namespace

// "a b%zz" becomes "a%20b%25zz", while "%41" stays. Encoding the result again changes nothing,
// since the escapes it wrote are valid ones.
std::string encode_url_text(std::string_view url) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(url.size());
  for (size_t i = 0; i < url.size(); ++i) {
    auto c = static_cast<unsigned char>(url[i]);
    // The length test keeps both digit reads inside the text: a trailing "%4" becomes "%254".
    if (c == '%' && !(i + 2 < url.size() && text::is_hex_digit(url[i + 1]) && text::is_hex_digit(url[i + 2]))) {
      out += "%25";
      continue;
    }
    if (needs_encoding(c)) {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xF]);
      continue;
    }
    out.push_back(static_cast<char>(c));
  }
  return out;
}

Result<std::string, HttpError> normalize_http_url(std::string_view url) {
  SCRIVLY_TRY(detail::load_curl(url));
  std::unique_ptr<CURLU, UrlDeleter> handle(detail::curl().url());
  if (!handle) return err(url_error(url, "out of memory"));
  const std::string encoded = encode_url_text(url);
  // The flag lets the parser accept schemes libcurl does not support, so that the check below can
  // refuse them by name.
  CURLUcode rc = detail::curl().url_set(handle.get(), CURLUPART_URL, encoded.c_str(), CURLU_NON_SUPPORT_SCHEME);
  if (rc != CURLUE_OK) return err(url_error(url, detail::curl().url_strerror(rc)));

  char* raw = nullptr;
  if (detail::curl().url_get(handle.get(), CURLUPART_SCHEME, &raw, 0) != CURLUE_OK || raw == nullptr) {
    return err(url_error(url, "relative URL without a base"));
  }
  std::unique_ptr<char, CurlStringDeleter> scheme(raw);
  std::string scheme_text = scheme.get();
  if (scheme_text != "http" && scheme_text != "https") {
    return err(url_error(url, "URL scheme is not allowed: " + scheme_text));
  }
  // `scheme` owns the earlier string, so a stale pointer here could be freed twice.
  raw = nullptr;
  if (detail::curl().url_get(handle.get(), CURLUPART_HOST, &raw, 0) != CURLUE_OK || raw == nullptr || raw[0] == '\0') {
    if (raw) detail::curl().free(raw);
    return err(url_error(url, "empty host"));
  }
  detail::curl().free(raw);
  raw = nullptr;
  if (detail::curl().url_get(handle.get(), CURLUPART_URL, &raw, 0) != CURLUE_OK || raw == nullptr) {
    return err(url_error(url, "invalid URL"));
  }
  std::unique_ptr<char, CurlStringDeleter> full(raw);
  return std::string(full.get());
}

std::string url_scheme(std::string_view normalized_url) {
  auto colon = normalized_url.find(':');
  return std::string(normalized_url.substr(0, colon));
}

}  // namespace scrivly::net
