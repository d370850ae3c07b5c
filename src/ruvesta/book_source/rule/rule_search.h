#pragma once
// The rules for a list page of books (search results, or the books of one category).

#include <string>

#include "platform/json/describe.h"
#include "ruvesta/book_source/rule/rule_book_info.h"

namespace scrivly::ruvesta {

struct RuleSearch {
  std::string book_list;  // list rule: one element per book
  std::string book_url;   // evaluated on one element
  RuleBookInfo info;      // evaluated on the same element

  friend bool operator==(const RuleSearch&, const RuleSearch&) = default;
};

// One object: `bookList` and `bookUrl`, then the keys of `info` in the same object. Keys of
// other records are dropped. No array form.
constexpr auto json_description(json::Type<RuleSearch>) {
  return json::record<RuleSearch>("RuleSearch", json::field("bookList", &RuleSearch::book_list),
                                  json::field("bookUrl", &RuleSearch::book_url), json::inline_record(&RuleSearch::info));
}

}  // namespace scrivly::ruvesta
