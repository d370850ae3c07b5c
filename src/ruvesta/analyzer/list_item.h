#pragma once
// The content of a rule evaluation with what is known of its parsed form, and the items of a
// list rule that carry theirs: per-item rules then read the element or the value they were
// given instead of parsing its text again.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/html/document.h"
#include "platform/json/document.h"

namespace scrivly::ruvesta {

// A text's parsed form: the page element whose outer HTML it is (set only when that element
// reparses unchanged; a view into a document held elsewhere), or the JSON value whose compact
// text it is (sharing the ownership of the document it lies in).
struct ParsedForm {
  html::Node element;
  json::DocumentNode value;
};

// One element cut out of a page by a list rule: its text, and its parsed form with the
// document that holds it. The text of an item with a parsed form is written when it is first
// asked for.
class ListItem {
 public:
  ListItem() : text_(std::string()) {}
  explicit ListItem(std::string text) : text_(std::move(text)) {}
  ListItem(html::Node element, std::shared_ptr<const html::Document> document);
  explicit ListItem(json::DocumentNode value);

  const std::string& text() const;
  std::string take_text() &&;
  const ParsedForm& parsed() const { return parsed_; }
  bool has_parsed_form() const { return parsed_.element || static_cast<bool>(parsed_.value); }
  // Whether the text holds `marker`, without writing the text of a parsed form.
  bool contains(std::string_view marker) const;

 private:
  std::string written_text() const;

  mutable std::optional<std::string> text_;
  ParsedForm parsed_;
  std::shared_ptr<const html::Document> document_;  // keeps parsed_.element valid
};

// A content text, or a list item with its parsed form.
class ContentView {
 public:
  ContentView(std::string_view text) : text_(text) {}  // NOLINT: any text is a content
  ContentView(const std::string& text) : text_(text) {}  // NOLINT
  ContentView(const char* text) : text_(text) {}  // NOLINT
  explicit ContentView(const ListItem& item) : item_(&item) {}

  std::string_view text() const { return item_ ? std::string_view(item_->text()) : text_; }
  const ParsedForm* parsed() const { return item_ && item_->has_parsed_form() ? &item_->parsed() : nullptr; }

 private:
  std::string_view text_;
  const ListItem* item_ = nullptr;
};

}  // namespace scrivly::ruvesta
