/*
 * Each record is tied to JSON by a constexpr `json_description` overload, chosen through its
 * `json::Type<T>` argument, and that one description serves reading from text, reading from a
 * parsed value and writing. Nested members are handled through the descriptions of their own
 * types. The overloads are found by argument-dependent lookup, so they must stay in this namespace
 * beside their types. The order of fields in a description is significant: it is the order of the
 * written keys and the position of each field when a record is read from an array. The defaulted
 * comparisons go member by member, which lets tests compare whole records.
 */
#pragma once
// Records shaped like the application's state files and book sources, for the tests.

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/json/json.h"

namespace sample {

namespace json = scrivly::json;

// The tests build this with positional braces, so reordering the members would silently swap the
// two strings.
struct LocalItem {
  std::string current_chapter;
  double percent = 0;
  std::string title;  friend bool operator==(const LocalItem&, const LocalItem&) = default;
};
struct NetworkItem {
  std::string current_chapter;
  double percent = 0;
  std::string title;
  std::string book_source;  friend bool operator==(const NetworkItem&, const NetworkItem&) = default;
};
using Item = std::variant<LocalItem, NetworkItem>;

// Each history entry is a pair, which JSON holds as a two-element array such as ["/a.txt", {...}].
// A vector keeps the entries in file order and allows repeated keys, which a map would not. An
// unset path is written as null.
struct History {
  std::optional<std::filesystem::path> local_path;
  std::vector<std::pair<std::string, Item>> histories;  friend bool operator==(const History&, const History&) = default;
};

constexpr auto json_description(json::Type<LocalItem>) {
  return json::record<LocalItem>("LocalItem", json::field("current_chapter", &LocalItem::current_chapter),
                                 json::field("percent", &LocalItem::percent), json::field("title", &LocalItem::title));
}
constexpr auto json_description(json::Type<NetworkItem>) {
  return json::record<NetworkItem>(
      "NetworkItem", json::field("current_chapter", &NetworkItem::current_chapter),
      json::field("percent", &NetworkItem::percent), json::field("title", &NetworkItem::title),
      json::field("book_source", &NetworkItem::book_source));
}
// The names are matched to the variant alternatives by position: "Local" is LocalItem and
// "Network" is NetworkItem. Reordering one list without the other would read items into the wrong
// type. The tag is written as a "type" key ahead of the item's own fields, in the same object.
constexpr auto json_description(json::Type<Item>) { return json::tagged<Item>("Item", "type", "Local", "Network"); }
constexpr auto json_description(json::Type<History>) {
  return json::record<History>("History", json::field("local_path", &History::local_path),
                               json::field("histories", &History::histories));
}

enum class Voice { Zf001, Zf002, Zm009 };
// The entries run parallel to the enumerators, so the enumerator value is the index: Voice::Zm009
// is 2 and entry 2 is "Zm009". A new enumerator needs an entry at the same position and a larger
// array size. Matching is case-sensitive, so "zf001" is rejected.
inline constexpr std::array<std::string_view, 3> kVoiceNames = {"Zf001", "Zf002", "Zm009"};
constexpr auto json_description(json::Type<Voice>) { return json::unit_enum<Voice>(kVoiceNames); }

// Single precision decides the written text: 0.8f comes out as 0.8, not as the longer digits it
// would have after widening to double.
struct Settings {
  float volume = 1.0f;
  float speed = 1.0f;
  Voice voice = Voice::Zf001;
  bool auto_play = false;  friend bool operator==(const Settings&, const Settings&) = default;
};
constexpr auto json_description(json::Type<Settings>) {
  return json::record<Settings>("Settings", json::field("volume", &Settings::volume),
                                json::field("speed", &Settings::speed), json::field("voice", &Settings::voice),
                                json::field("auto_play", &Settings::auto_play));
}

struct Toc {
  std::string chapter_list;
  std::string chapter_name;
  std::string chapter_url;  friend bool operator==(const Toc&, const Toc&) = default;
};
// All three keys are required. When several are missing, the earliest in this list is reported:
// {"chapterName":"n"} complains about `chapterList`, not `chapterUrl`. The array form needs
// exactly three elements in this order.
constexpr auto json_description(json::Type<Toc>) {
  return json::record<Toc>("Toc", json::field("chapterList", &Toc::chapter_list),
                           json::field("chapterName", &Toc::chapter_name),
                           json::field("chapterUrl", &Toc::chapter_url));
}

struct BookInfo {
  std::string name;
  std::string author;
  std::string cover_url;  friend bool operator==(const BookInfo&, const BookInfo&) = default;
};
// `coverUrl` may be missing on input and then stays empty. It is still written when empty, as
// "coverUrl":"".
constexpr auto json_description(json::Type<BookInfo>) {
  return json::record<BookInfo>("BookInfo", json::field("name", &BookInfo::name),
                                json::field("author", &BookInfo::author),
                                json::field("coverUrl", &BookInfo::cover_url, json::defaulted));
}

struct Search {
  std::string book_list;
  std::string book_url;
  BookInfo info;  friend bool operator==(const Search&, const Search&) = default;
};
// The fields of `info` are read from and written to the same object as "bookList", with no "info"
// key around them. Field names in BookInfo must therefore not clash with the two names here.
constexpr auto json_description(json::Type<Search>) {
  return json::record<Search>("Search", json::field("bookList", &Search::book_list),
                              json::field("bookUrl", &Search::book_url), json::inline_record(&Search::info));
}

// `start` is unsigned, which matters beyond storage: a negative, quoted or exponent-form number
// fails this record and sends RuleContent to its other alternative.
struct ContentMore {
  std::string content;
  std::string next_content_url;
  std::uint64_t start = 0;
  std::string end;  friend bool operator==(const ContentMore&, const ContentMore&) = default;
};
// Its only key is also a key of ContentMore, so any text that fits ContentMore fits this record
// too.
struct ContentOne {
  std::string content;  friend bool operator==(const ContentOne&, const ContentOne&) = default;
};
using RuleContent = std::variant<ContentMore, ContentOne>;
constexpr auto json_description(json::Type<ContentMore>) {
  return json::record<ContentMore>("ContentMore", json::field("content", &ContentMore::content),
                                   json::field("nextContentUrl", &ContentMore::next_content_url),
                                   json::field("start", &ContentMore::start), json::field("end", &ContentMore::end));
}
constexpr auto json_description(json::Type<ContentOne>) {
  return json::record<ContentOne>("ContentOne", json::field("content", &ContentOne::content));
}
// Alternatives are tried in the order of the variant, so ContentMore has to come before
// ContentOne. With the order reversed, ContentOne would accept every full record and lose its
// other three fields. Nothing in the output names the form, so only the keys tell them apart.
constexpr auto json_description(json::Type<RuleContent>) { return json::untagged<RuleContent>("RuleContent"); }

struct RateLimit {
  std::uint64_t max_count = 0;
  double fill_duration = 0;  friend bool operator==(const RateLimit&, const RateLimit&) = default;
};
// Each setting tells "absent" apart from a real value such as a timeout of 0. An unset one is
// written as null, not left out.
struct HttpConfig {
  std::optional<std::uint64_t> timeout;
  std::optional<std::map<std::string, std::string>> header;
  std::optional<RateLimit> rate_limit;  friend bool operator==(const HttpConfig&, const HttpConfig&) = default;
};
// From the array [3, 2] this order gives a `max_count` of 3 and a `fill_duration` of 2.0.
constexpr auto json_description(json::Type<RateLimit>) {
  return json::record<RateLimit>("RateLimit", json::field("maxCount", &RateLimit::max_count),
                                 json::field("fillDuration", &RateLimit::fill_duration));
}
constexpr auto json_description(json::Type<HttpConfig>) {
  return json::record<HttpConfig>("HttpConfig", json::field("timeout", &HttpConfig::timeout),
                                  json::field("header", &HttpConfig::header),
                                  json::field("rateLimit", &HttpConfig::rate_limit));
}

// A default-constructed Source holds an empty ContentMore in `rule_content`, because a
// std::variant starts with its first alternative. Code that wants the short form has to assign a
// ContentOne.
struct Source {
  std::string name;
  std::uint64_t last_update_time = 0;
  std::optional<std::string> explore_url;
  HttpConfig http_config;
  RuleContent rule_content;
  Search rule_search;
  Toc rule_toc;  friend bool operator==(const Source&, const Source&) = default;
};
// The JSON keys differ from the member names, so renaming a member leaves the file format alone
// while changing a string here breaks it. `httpConfig` is defaulted: if the key is missing, all
// three of its settings stay unset.
constexpr auto json_description(json::Type<Source>) {
  return json::record<Source>(
      "Source", json::field("bookSourceName", &Source::name),
      json::field("lastUpdateTime", &Source::last_update_time), json::field("exploreUrl", &Source::explore_url),
      json::field("httpConfig", &Source::http_config, json::defaulted),
      json::field("ruleContent", &Source::rule_content), json::field("ruleSearch", &Source::rule_search),
      json::field("ruleToc", &Source::rule_toc));
}

struct Chapter {
  std::string title;
  std::uint64_t start = 0;  friend bool operator==(const Chapter&, const Chapter&) = default;
};
// A chapter has no keys in JSON: it is written as an array such as ["第二章",1024]. The order of the
// member pointers fixes the positions.
constexpr auto json_description(json::Type<Chapter>) { return json::tuple_record<Chapter>(&Chapter::title, &Chapter::start); }

}  // namespace sample
