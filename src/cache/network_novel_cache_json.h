/*
 * Describes how a network novel's cache maps to one JSON object, joining the book's own
 * description with the reading state.
 */
#pragma once
// The JSON form of a network novel's cache.

#include "cache/network_novel_cache.h"
#include "platform/json/json.h"

namespace scrivly {

constexpr auto json_description(json::Type<NetworkNovelCache>) {
  // The inlined book shares one level with the keys below, so a key added here must differ from
  // all of the book's.
  return json::record<NetworkNovelCache>(
      "NetworkNovelCache", json::inline_record(&NetworkNovelCache::book),
      json::field("book_source_url", &NetworkNovelCache::book_source_url),
      json::field("book_source_name", &NetworkNovelCache::book_source_name),
      json::field("current_chapter", &NetworkNovelCache::current_chapter),
      json::field("current_chapter_name", &NetworkNovelCache::current_chapter_name),
      json::field("line_percent", &NetworkNovelCache::line_percent),
      json::field("chapter_percent", &NetworkNovelCache::chapter_percent));
}
}  // namespace scrivly
