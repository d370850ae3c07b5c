/*
 * Wraps errors of the lower layers as BookSourceError values: regex, JSONPath and HTTP errors are
 * reduced to their two texts, while a JSON error is carried whole.
 */
#include "ruvesta/error/platform/platform_errors.h"

namespace scrivly::ruvesta {

BookSourceError from_regex_error(const regex::RegexError& error) {
  // The fault owns both strings, so `error` need not outlive the call.
  return BookSourceError(RegexFault{FacilityFault{error.display(), error.debug()}});
}

BookSourceError from_json_path_error(const jsonpath::JsonPathError& error) {
  return BookSourceError(JsonPathFault{FacilityFault{error.display(), error.debug()}});
}

BookSourceError from_json_error(const json::Error& error) { return BookSourceError::json(error); }

BookSourceError from_http_error(const net::HttpError& error) {
  return BookSourceError(HttpFault{FacilityFault{error.display(), error.debug()}});
}

}  // namespace scrivly::ruvesta
