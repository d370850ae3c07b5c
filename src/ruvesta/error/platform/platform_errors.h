#pragma once
// Conversions of the platform layers' errors into BookSourceError variants.

#include "platform/json/error.h"
#include "platform/jsonpath/jsonpath_error.h"
#include "platform/net/http_error.h"
#include "platform/regex/regex_error.h"
#include "ruvesta/error/book_source_error.h"

namespace scrivly::ruvesta {

// A pattern that does not compile, or an oversized replacement: Regex.
BookSourceError from_regex_error(const regex::RegexError& error);
// A JSONPath text that does not parse: JsonPath.
BookSourceError from_json_path_error(const jsonpath::JsonPathError& error);
// A record or value that the JSON layer cannot read: Json, with the position when there is one.
BookSourceError from_json_error(const json::Error& error);
// A request that fails, or a client that cannot be built: Http.
BookSourceError from_http_error(const net::HttpError& error);

}  // namespace scrivly::ruvesta
