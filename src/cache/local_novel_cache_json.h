/*
 * Describes how a local novel's cache and its chapters map to JSON, through constexpr overloads
 * chosen by the json::Type argument.
 */
#pragma once
// The JSON form of a local novel's cache.

#include "cache/local_novel_cache.h"
#include "cache/text_encoding_json.h"
#include "platform/json/json.h"

namespace scrivly {

constexpr auto json_description(json::Type<LocalChapter>) {
  // No key names are given here, so the order of the members, title then start, is what identifies
  // them.
  return json::tuple_record<LocalChapter>(&LocalChapter::title, &LocalChapter::start);
}

constexpr auto json_description(json::Type<LocalNovelCache>) {
  // The quoted keys are separate from the member names: renaming a member keeps saved files
  // readable, changing a key does not.
  return json::record<LocalNovelCache>("LocalNovelCache", json::field("chapters", &LocalNovelCache::chapters),
                                       json::field("encoding", &LocalNovelCache::encoding),
                                       json::field("current_chapter", &LocalNovelCache::current_chapter),
                                       json::field("line_percent", &LocalNovelCache::line_percent),
                                       json::field("path", &LocalNovelCache::path));
}
}  // namespace scrivly
