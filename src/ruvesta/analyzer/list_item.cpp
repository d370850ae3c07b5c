#include "ruvesta/analyzer/list_item.h"

#include "platform/html/serialize.h"
#include "ruvesta/analyzer/json/json_path_analyzer.h"

namespace scrivly::ruvesta {

namespace {

// Compact JSON escapes only quotes, backslashes and control characters, none of which a marker
// of letters and underscores holds: the text holds it where a key or a string does.
bool value_contains(const nlohmann::json& value, std::string_view marker) {
  if (value.is_string()) return value.get_ref<const std::string&>().find(marker) != std::string::npos;
  if (value.is_array()) {
    for (const nlohmann::json& item : value)
      if (value_contains(item, marker)) return true;
  }
  if (value.is_object()) {
    for (const auto& [key, item] : value.items())
      if (key.find(marker) != std::string::npos || value_contains(item, marker)) return true;
  }
  return false;
}

// Letters and underscores, one underscore at least: the words the serialisations keep whole.
bool plain_marker(std::string_view marker) {
  for (char c : marker)
    if (c != '_' && !(c >= 'a' && c <= 'z')) return false;
  return marker.find('_') != std::string_view::npos;
}

}  // namespace

ListItem::ListItem(html::Node element, std::shared_ptr<const html::Document> document)
    : document_(std::move(document)) {
  parsed_.element = element;
}

ListItem::ListItem(std::shared_ptr<const nlohmann::json> value) { parsed_.value = std::move(value); }

std::string ListItem::written_text() const {
  return parsed_.element ? html::outer_html(parsed_.element) : compact_json(*parsed_.value);
}

const std::string& ListItem::text() const {
  if (!text_) text_ = written_text();
  return *text_;
}

std::string ListItem::take_text() && {
  if (!text_) return written_text();
  return std::move(*text_);
}

bool ListItem::contains(std::string_view marker) const {
  if (!text_ && plain_marker(marker)) {
    return parsed_.element ? html::outer_html_contains_word(parsed_.element, marker)
                           : value_contains(*parsed_.value, marker);
  }
  return text().find(marker) != std::string::npos;
}

}  // namespace scrivly::ruvesta
