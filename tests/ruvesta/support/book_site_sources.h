/*
 * Builds the book sources that the parser tests start from. html_source_json gives the full source
 * as JSON so that a test can change single rules before to_source turns it into a BookSource, and
 * json_source_json derives a variant from it for the JSON search.
 */
#pragma once
// Book sources written for the test site of book_site.h, as imported JSON would give them.

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "platform/json/json.h"
#include "ruvesta/book_source/book_source.h"

namespace scrivly::ruvesta::testing {

// An HTML source using every rule record: CSS rules, categories found on the home page.
inline nlohmann::json html_source_json(const std::string& base_url) {
  // The base URL is pasted into the JSON text without escaping, so it must not contain quotes or
  // backslashes.
  return nlohmann::json::parse(R"({
    "bookSourceGroup": "测试",
    "bookSourceName": "测试站",
    "bookSourceUrl": ")" + base_url + R"(",
    "lastUpdateTime": 1700000000000,
    "searchUrl": "/search?q={{key}}&p={{page}}&n={{page_size}}",
    "exploreUrl": "@css:li.cat",
    "ruleExploreItem": {"title": "@css:a@text", "url": "@css:a@href"},
    "ruleExplore": {"bookList": "@css:div.item", "bookUrl": "@css:a@href", "name": "@css:a@text",
                    "author": "@css:em@text"},
    "ruleSearch": {"bookList": "@css:div.book", "bookUrl": "@css:a@href", "name": "@css:a.title@text",
                   "author": "@css:.author@text", "intro": "@css:.page@text"},
    "ruleBookInfo": {"name": "@css:h1@text", "author": "@css:.author@text", "coverUrl": "@css:img.cover@src",
                     "intro": "@css:.intro@text", "kind": "@css:.kind@text", "lastChapter": "@css:.last@text",
                     "tocUrl": "@css:a.toc@href", "wordCount": "@css:.words@text"},
    "ruleToc": {"chapterList": "@css:li", "chapterName": "@css:a@text", "chapterUrl": "@css:a@href"},
    "ruleContent": {"content": "@css:#content@text"}
  })");
}

// A source for the site's JSON search answers.
inline nlohmann::json json_source_json(const std::string& base_url) {
  nlohmann::json source = html_source_json(base_url);
  source["searchUrl"] = "/api/search?q={{key}}";
  // Replaces the whole record instead of merging, so the CSS intro rule goes away; the rules
  // outside the search stay those of the HTML source.
  source["ruleSearch"] = {{"bookList", "$.data[*]"}, {"bookUrl", "$.url"}, {"name", "$.name"}, {"author", "$.author"}};
  return source;
}

// Uses EXPECT because ASSERT needs a function that returns void. After a failed conversion the
// test is marked as failed and goes on with a default source.
inline BookSource to_source(const nlohmann::json& value) {
  auto source = json::from_value<BookSource>(value);
  EXPECT_TRUE(source.ok()) << source.error().display();
  return source ? std::move(source).value() : BookSource{};
}

inline BookSource html_source(const std::string& base_url) { return to_source(html_source_json(base_url)); }

}  // namespace scrivly::ruvesta::testing
