#pragma once
// One entry of a search result or of a category's book list.

#include <string>

#include "platform/json/describe.h"
#include "ruvesta/book/book_info.h"

namespace scrivly::ruvesta {

struct BookListItem {
  std::string book_url;
  BookInfo info;

  friend bool operator==(const BookListItem&, const BookListItem&) = default;
};

// One flat object: "book_url", then the keys of `info`; all nine are required when read back.
constexpr auto json_description(json::Type<BookListItem>) {
  return json::record<BookListItem>("BookListItem", json::field("book_url", &BookListItem::book_url),
                                    json::inline_record(&BookListItem::info));
}

}  // namespace scrivly::ruvesta
