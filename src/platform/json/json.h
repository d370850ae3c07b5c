#pragma once
// Scrivly's JSON layer: records described once (describe.h) and read from JSON text or from a
// parsed nlohmann::json value, and written as pretty or compact text.
//
//   struct Chapter { std::string title; std::uint64_t start = 0; };
//   constexpr auto json_description(json::Type<Chapter>) {
//     return json::record<Chapter>("Chapter", json::field("title", &Chapter::title),
//                                  json::field("start", &Chapter::start));
//   }
//   json::Result<Chapter> chapter = json::from_text<Chapter>(R"({"title": "第一章", "start": 0})");
//   json::Result<std::string> text = json::to_text(*chapter);  // {\n  "title": "第一章",\n  "start": 0\n}
//
// Reading text: white space may surround the value, anything else after it fails with "trailing
// characters"; every error names the line and column where reading stopped. Reading a parsed
// value: objects are visited in the byte order of their keys (a repeated key kept its last
// value when it was parsed); errors carry no position.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/json/codec.h"
#include "platform/json/describe.h"
#include "platform/json/error.h"
#include "platform/json/text_reader.h"
#include "platform/json/tree_reader.h"
#include "platform/json/writer.h"

namespace scrivly::json {

// One value of type T from the bytes of a JSON text (a state file's content, for instance).
template <class T>
Result<T> from_text(std::string_view text) {
  TextReader reader(text);
  T value{};
  SCRIVLY_TRY(read_into(reader, value));
  SCRIVLY_TRY(reader.finish());
  return value;
}

// One value of type T from a parsed value.
template <class T>
Result<T> from_value(const nlohmann::json& value) {
  SCRIVLY_TRY_ASSIGN(Content content, content_from_value(value));
  TreeReader reader(content, TreeReader::Origin::ParsedValue);
  T out{};
  SCRIVLY_TRY(read_into(reader, out));
  return out;
}

// The text of a value: pretty by default (the layout of every state file), or compact.
template <class T>
Result<std::string> to_text(const T& value, Layout layout = Layout::Pretty) {
  Writer writer(layout);
  SCRIVLY_TRY(write(writer, value));
  return writer.take();
}

// Parses a JSON text into a value, with the text reader's rules and messages; of a key given
// twice the last value stays.
Result<nlohmann::json> parse_value(std::string_view text);

}  // namespace scrivly::json
