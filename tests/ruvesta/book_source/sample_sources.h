#pragma once
// Book-source JSON texts shared by the record tests.

#include <string>

namespace scrivly::ruvesta::samples {

// The ten required keys only, in an order of their own.
inline const std::string kMinimalSource = R"({
  "ruleToc": {"chapterList": "li", "chapterName": "a@text", "chapterUrl": "a@href"},
  "bookSourceName": "示例书源",
  "lastUpdateTime": 1700000000000,
  "bookSourceGroup": "group",
  "searchUrl": "/search?q={{key}}",
  "bookSourceUrl": "https://example.com",
  "ruleBookInfo": {"name": "h1@text", "author": ".author@text"},
  "ruleContent": {"content": "#content@text"},
  "ruleSearch": {"bookList": ".book", "bookUrl": "a@href", "name": "", "author": ""}
})";

// Every key, optional ones present.
inline const std::string kFullSource = R"({
  "bookSourceGroup": "g",
  "bookSourceName": "n",
  "bookSourceUrl": "http://127.0.0.1:1",
  "lastUpdateTime": 18446744073709551615,
  "searchUrl": "/s?k={{key}}&p={{page}}",
  "exploreUrl": "@css:.cat",
  "ruleExploreItem": {"title": "a@text", "url": "a@href"},
  "header": "{\"X-Token\": \"abc\"}",
  "respondTime": 5000,
  "httpConfig": {"timeout": 1000, "header": {"Referer": "http://x/", "Accept": "text/html"},
                 "rateLimit": {"maxCount": 3, "fillDuration": 0.5}},
  "ruleBookInfo": {"name": "h1@text", "author": "a", "coverUrl": "c", "intro": "i", "kind": "k",
                   "lastChapter": "l", "tocUrl": "t", "wordCount": "w"},
  "ruleContent": {"content": "#c@text", "nextContentUrl": "/p/{{index}}", "start": 2, "end": ".last@text"},
  "ruleExplore": {"bookList": ".b", "bookUrl": "a@href", "name": "n", "author": "a"},
  "ruleSearch": {"bookList": ".book", "bookUrl": "a@href", "name": "n", "author": "a", "tocUrl": "t"},
  "ruleToc": {"chapterList": "li", "chapterName": "a@text", "chapterUrl": "a@href"}
})";

}  // namespace scrivly::ruvesta::samples
