#pragma once
// The rules for one category element of a source's site.

#include <string>

#include "platform/json/describe.h"

namespace scrivly::ruvesta {

struct RuleExploreItem {
  std::string title;
  std::string url;

  friend bool operator==(const RuleExploreItem&, const RuleExploreItem&) = default;
};

constexpr auto json_description(json::Type<RuleExploreItem>) {
  return json::record<RuleExploreItem>("RuleExploreItem", json::field("title", &RuleExploreItem::title),
                                       json::field("url", &RuleExploreItem::url));
}

}  // namespace scrivly::ruvesta
