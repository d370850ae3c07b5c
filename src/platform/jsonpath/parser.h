#pragma once
// JSONPath text to Query.

#include <string_view>

#include "platform/base/result.h"
#include "platform/jsonpath/jsonpath_error.h"
#include "platform/jsonpath/query.h"

namespace scrivly::jsonpath {

Result<Query, JsonPathError> parse_query(std::string_view text);

}  // namespace scrivly::jsonpath
