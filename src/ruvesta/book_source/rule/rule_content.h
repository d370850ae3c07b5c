#pragma once
// The rule for a chapter's text, in one of two forms told apart by the keys present:
//   {"content": ...}                                               text on the chapter's page
//   {"content": ..., "nextContentUrl": ..., "start": 1, "end": ...}  text spread over pages
// The paged form is tried first; an object that is neither fails with "data did not match any
// variant of untagged enum RuleContent".

#include <cstdint>
#include <string>
#include <variant>

#include "platform/json/describe.h"

namespace scrivly::ruvesta {

// Text spread over several pages.
struct RuleContentMore {
  std::string content;           // the text of one page
  std::string next_content_url;  // URL template of a further page, with the variable "index"
  std::uint64_t start = 0;       // the number of the first further page
  std::string end;               // rule whose result, an unsigned number, is the last page number

  friend bool operator==(const RuleContentMore&, const RuleContentMore&) = default;
};

// Text on the chapter's page.
struct RuleContentOne {
  std::string content;

  friend bool operator==(const RuleContentOne&, const RuleContentOne&) = default;
};

using RuleContent = std::variant<RuleContentMore, RuleContentOne>;

constexpr auto json_description(json::Type<RuleContentMore>) {
  return json::record<RuleContentMore>("More", json::field("content", &RuleContentMore::content),
                                       json::field("nextContentUrl", &RuleContentMore::next_content_url),
                                       json::field("start", &RuleContentMore::start),
                                       json::field("end", &RuleContentMore::end));
}

constexpr auto json_description(json::Type<RuleContentOne>) {
  return json::record<RuleContentOne>("One", json::field("content", &RuleContentOne::content));
}

constexpr auto json_description(json::Type<RuleContent>) { return json::untagged<RuleContent>("RuleContent"); }

}  // namespace scrivly::ruvesta
