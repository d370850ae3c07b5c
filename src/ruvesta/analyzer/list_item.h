#pragma once
// The content of a rule evaluation with what is known of its parsed form, and the items of a
// list rule that carry theirs: per-item rules then read the element or the value they were
// given instead of parsing its text again.

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/html/document.h"

namespace scrivly::ruvesta {

// A text's parsed form: the page element whose outer HTML it is (set only when that element
// reparses unchanged; a view into a document held elsewhere), or the JSON value whose compact
// text it is (sharing the ownership of the value it lies in).
struct ParsedForm {
  html::Node element;
  std::shared_ptr<const nlohmann::json> value;
};

// A content text, and its parsed form when known.
struct ContentView {
  ContentView(std::string_view text) : text(text) {}  // NOLINT: any text is a content
  ContentView(const std::string& text) : text(text) {}  // NOLINT
  ContentView(const char* text) : text(text) {}  // NOLINT
  ContentView(std::string_view text, const ParsedForm* parsed) : text(text), parsed(parsed) {}

  std::string_view text;
  const ParsedForm* parsed = nullptr;
};

// One element cut out of a page by a list rule: its text, and its parsed form with the
// document that holds it.
struct ListItem {
  std::string text;
  ParsedForm parsed;
  std::shared_ptr<const html::Document> document;  // keeps parsed.element valid

  ContentView view() const { return ContentView(text, parsed.element || parsed.value ? &parsed : nullptr); }
};

}  // namespace scrivly::ruvesta
