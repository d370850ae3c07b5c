#pragma once
// Applying a Query to a JSON value: a parsed value, or a node of a document.

#include <vector>

#include <nlohmann/json.hpp>

#include "platform/json/document.h"
#include "platform/jsonpath/query.h"

namespace scrivly::jsonpath {

std::vector<const nlohmann::json*> evaluate(const Query& query, const nlohmann::json& root);
// The same selection over `root` of `document`, as it would be over document.to_value(root).
std::vector<json::Document::Index> evaluate(const Query& query, const json::Document& document,
                                            json::Document::Index root);

// Structural equality without recursion (numbers by value).
bool json_equal(const nlohmann::json& a, const nlohmann::json& b);

}  // namespace scrivly::jsonpath
