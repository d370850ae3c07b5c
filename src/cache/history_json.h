/*
 * Gives the JSON layer the keys under which the history's types are read and written. The
 * json::Type argument selects the overload, and the descriptions nest: the record holds entries,
 * whose items are a tagged variant of the two item records. The key strings are the file format,
 * so changing one here breaks the match with files already saved.
 */
#pragma once
// The JSON form of the reading history ("history.json").

#include "cache/history.h"
#include "cache/local_date_time_json.h"
#include "platform/json/json.h"

namespace scrivly {

constexpr auto json_description(json::Type<LocalHistoryItem>) {
  return json::record<LocalHistoryItem>("LocalHistoryItem",
                                        json::field("current_chapter", &LocalHistoryItem::current_chapter),
                                        json::field("last_read_at", &LocalHistoryItem::last_read_at),
                                        json::field("percent", &LocalHistoryItem::percent),
                                        json::field("title", &LocalHistoryItem::title));
}

constexpr auto json_description(json::Type<NetworkHistoryItem>) {
  return json::record<NetworkHistoryItem>("NetworkHistoryItem",
                                          json::field("current_chapter", &NetworkHistoryItem::current_chapter),
                                          json::field("last_read_at", &NetworkHistoryItem::last_read_at),
                                          json::field("percent", &NetworkHistoryItem::percent),
                                          json::field("title", &NetworkHistoryItem::title),
                                          json::field("book_source", &NetworkHistoryItem::book_source));
}

// The tags follow the order of the variant's alternatives: "Local" belongs to LocalHistoryItem and
// "Network" to NetworkHistoryItem. Reordering HistoryItem means reordering them too.
constexpr auto json_description(json::Type<HistoryItem>) {
  return json::tagged<HistoryItem>("HistoryItem", "type", "Local", "Network");
}

constexpr auto json_description(json::Type<HistoryRecord>) {
  return json::record<HistoryRecord>("History", json::field("local_path", &HistoryRecord::local_path),
                                     json::field("histories", &HistoryRecord::histories));
}
}  // namespace scrivly
