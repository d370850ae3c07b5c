#pragma once
// One book source: a site's identity and base address, its request settings and the rules for
// searching it, listing its categories, and reading a book's details, contents and chapters.
//
// JSON: one object whose keys may come in any order (unknown keys are skipped), or an array of
// the fifteen values in key order. Written with every key in declaration order, an absent
// optional value as null and `httpConfig` always as an object.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/json/codec_decl.h"
#include "platform/json/describe.h"
#include "ruvesta/book_source/http_config.h"
#include "ruvesta/book_source/rule/rule_book_info.h"
#include "ruvesta/book_source/rule/rule_content.h"
#include "ruvesta/book_source/rule/rule_explore_item.h"
#include "ruvesta/book_source/rule/rule_search.h"
#include "ruvesta/book_source/rule/rule_toc.h"

namespace scrivly::ruvesta {

struct BookSource {
  std::string book_source_group;
  std::string book_source_name;
  std::string book_source_url;  // base of every request address that does not start with "http"
  std::uint64_t last_update_time = 0;  // milliseconds since the Unix epoch
  std::string search_url;              // address template of a keyword search
  std::optional<std::string> explore_url;  // the categories: a JSON array, or a list rule
  std::optional<RuleExploreItem> rule_explore_item;
  std::optional<std::string> header;          // text of a JSON object of header names to values
  std::optional<std::uint64_t> respond_time;  // milliseconds; replaces `http_config.timeout`
  HttpConfig http_config;
  RuleBookInfo rule_book_info;
  RuleContent rule_content;
  std::optional<RuleSearch> rule_explore;
  RuleSearch rule_search;
  RuleToc rule_toc;

  friend bool operator==(const BookSource&, const BookSource&) = default;
};

constexpr auto json_description(json::Type<BookSource>) {
  return json::record<BookSource>(
      "BookSource", json::field("bookSourceGroup", &BookSource::book_source_group),
      json::field("bookSourceName", &BookSource::book_source_name),
      json::field("bookSourceUrl", &BookSource::book_source_url),
      json::field("lastUpdateTime", &BookSource::last_update_time),
      json::field("searchUrl", &BookSource::search_url), json::field("exploreUrl", &BookSource::explore_url),
      json::field("ruleExploreItem", &BookSource::rule_explore_item), json::field("header", &BookSource::header),
      json::field("respondTime", &BookSource::respond_time),
      json::field("httpConfig", &BookSource::http_config, json::defaulted),
      json::field("ruleBookInfo", &BookSource::rule_book_info),
      json::field("ruleContent", &BookSource::rule_content),
      json::field("ruleExplore", &BookSource::rule_explore), json::field("ruleSearch", &BookSource::rule_search),
      json::field("ruleToc", &BookSource::rule_toc));
}

}  // namespace scrivly::ruvesta

// Compiled once, in book_source_json.cpp.
namespace scrivly::json {
extern template Status read_into(Reader&, ruvesta::BookSource&);
extern template Status write(Writer&, const ruvesta::BookSource&);
}  // namespace scrivly::json
