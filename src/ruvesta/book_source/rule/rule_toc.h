#pragma once
// The rules for a table-of-contents page.

#include <string>

#include "platform/json/describe.h"

namespace scrivly::ruvesta {

struct RuleToc {
  std::string chapter_list;  // list rule: one element per chapter
  std::string chapter_name;  // evaluated on one element
  std::string chapter_url;   // evaluated on the same element

  friend bool operator==(const RuleToc&, const RuleToc&) = default;
};

constexpr auto json_description(json::Type<RuleToc>) {
  return json::record<RuleToc>("RuleToc", json::field("chapterList", &RuleToc::chapter_list),
                               json::field("chapterName", &RuleToc::chapter_name),
                               json::field("chapterUrl", &RuleToc::chapter_url));
}

}  // namespace scrivly::ruvesta
