#include "ruvesta/analyzer/list_item.h"

#include "platform/html/serialize.h"
#include "ruvesta/analyzer/json/json_path_analyzer.h"

namespace scrivly::ruvesta {

namespace {

// Compact JSON escapes only quotes, backslashes and control characters, none of which a marker
// of letters and underscores holds: the text holds it where a key or a string does. The text
// is written from the value the node reads as, so only the members it keeps count.
bool value_contains(const json::Document& document, json::Document::Index node, std::string_view marker) {
  // Every string of the subtree first, repeated keys and all: most values hold no marker at all.
  bool anywhere = false;
  for (json::Document::Index i = node, end = document.end(node); i < end && !anywhere; ++i) {
    anywhere = document.kind(i) == json::Document::Kind::String && document.string(i).find(marker) != std::string_view::npos;
  }
  if (!anywhere) return false;
  std::vector<json::Document::Index> pending{node};
  while (!pending.empty()) {
    const json::Document::Index next = pending.back();
    pending.pop_back();
    switch (document.kind(next)) {
      case json::Document::Kind::String:
        if (document.string(next).find(marker) != std::string_view::npos) return true;
        break;
      case json::Document::Kind::Array:
        for (const json::Document::Index element : document.elements(next)) pending.push_back(element);
        break;
      case json::Document::Kind::Object:
        for (const auto& [key, value] : document.members(next)) {
          if (document.string(key).find(marker) != std::string_view::npos) return true;
          pending.push_back(value);
        }
        break;
      default: break;
    }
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

ListItem::ListItem(json::DocumentNode value) { parsed_.value = std::move(value); }

std::string ListItem::written_text() const {
  return parsed_.element ? html::outer_html(parsed_.element) : compact_json(parsed_.value);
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
                           : value_contains(*parsed_.value.document, parsed_.value.index, marker);
  }
  return text().find(marker) != std::string::npos;
}

}  // namespace scrivly::ruvesta
