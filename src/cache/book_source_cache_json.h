#pragma once
// The JSON form of the book-source cache ("book_sources.json").

#include "cache/book_source_cache.h"
#include "platform/json/json.h"

namespace scrivly {

constexpr auto json_description(json::Type<BookSourceCache>) {
  return json::record<BookSourceCache>("BookSourceCache",
                                       json::field("book_sources", &BookSourceCache::book_sources));
}
}  // namespace scrivly
