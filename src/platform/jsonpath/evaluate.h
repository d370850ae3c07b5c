#pragma once
// Applying a Query to a JSON value.

#include <vector>

#include <nlohmann/json.hpp>

#include "platform/jsonpath/query.h"

namespace scrivly::jsonpath {

std::vector<const nlohmann::json*> evaluate(const Query& query, const nlohmann::json& root);

// Structural equality without recursion (numbers by value).
bool json_equal(const nlohmann::json& a, const nlohmann::json& b);

}  // namespace scrivly::jsonpath
