#pragma once
// The rules that give one book's fields, each evaluated over a book page or a list element.

#include <string>

#include "platform/json/describe.h"

namespace scrivly::ruvesta {

struct RuleBookInfo {
  std::string name;
  std::string author;
  std::string cover_url;
  std::string intro;
  std::string kind;
  std::string last_chapter;
  std::string toc_url;
  std::string word_count;

  friend bool operator==(const RuleBookInfo&, const RuleBookInfo&) = default;
};

// `name` and `author` are required; the other rules default to the empty text.
constexpr auto json_description(json::Type<RuleBookInfo>) {
  return json::record<RuleBookInfo>(
      "RuleBookInfo", json::field("name", &RuleBookInfo::name), json::field("author", &RuleBookInfo::author),
      json::field("coverUrl", &RuleBookInfo::cover_url, json::defaulted),
      json::field("intro", &RuleBookInfo::intro, json::defaulted),
      json::field("kind", &RuleBookInfo::kind, json::defaulted),
      json::field("lastChapter", &RuleBookInfo::last_chapter, json::defaulted),
      json::field("tocUrl", &RuleBookInfo::toc_url, json::defaulted),
      json::field("wordCount", &RuleBookInfo::word_count, json::defaulted));
}

}  // namespace scrivly::ruvesta
