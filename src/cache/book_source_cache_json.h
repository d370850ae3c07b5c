#pragma once
// The JSON form of the book-source cache ("book_sources.json").

#include "cache/book_source_cache.h"
#include "platform/json/json.h"

namespace scrivly {

constexpr auto json_description(json::Type<BookSourceList>) {
  return json::record<BookSourceList>("BookSourceCache", json::field("book_sources", &BookSourceList::book_sources));
}
}  // namespace scrivly
