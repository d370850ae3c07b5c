#pragma once
// One category of a source: its title and the URL template of its book list. Read from a
// source's `exploreUrl` text (an object or a two-element array per category).

#include <string>

#include "platform/json/describe.h"

namespace scrivly::ruvesta {

struct ExploreItem {
  std::string title;
  std::string url;

  friend bool operator==(const ExploreItem&, const ExploreItem&) = default;
};

constexpr auto json_description(json::Type<ExploreItem>) {
  return json::record<ExploreItem>("ExploreItem", json::field("title", &ExploreItem::title),
                                   json::field("url", &ExploreItem::url));
}

}  // namespace scrivly::ruvesta
