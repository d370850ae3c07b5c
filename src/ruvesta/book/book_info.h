#pragma once
// One book's details, each field the text its rule gave (not trimmed, not resolved).

#include <string>

#include "platform/json/describe.h"

namespace scrivly::ruvesta {

struct BookInfo {
  std::string author;
  std::string cover_url;
  std::string intro;
  std::string kind;
  std::string last_chapter;
  std::string name;
  std::string toc_url;
  std::string word_count;

  friend bool operator==(const BookInfo&, const BookInfo&) = default;
};

// Every key is required when read back.
constexpr auto json_description(json::Type<BookInfo>) {
  return json::record<BookInfo>("BookInfo", json::field("author", &BookInfo::author),
                                json::field("cover_url", &BookInfo::cover_url),
                                json::field("intro", &BookInfo::intro), json::field("kind", &BookInfo::kind),
                                json::field("last_chapter", &BookInfo::last_chapter),
                                json::field("name", &BookInfo::name), json::field("toc_url", &BookInfo::toc_url),
                                json::field("word_count", &BookInfo::word_count));
}

}  // namespace scrivly::ruvesta
