#pragma once
// The route state of "/book-detail": where the book to show comes from.

#include <memory>
#include <string>
#include <variant>

#include "ruvesta/book/book_list_item.h"

namespace scrivly {

namespace ruvesta {
class BookSourceParser;  // ruvesta/parser/book_source_parser.h
}  // namespace ruvesta

namespace book_detail {
// A book chosen in a list, with a copy of the list page's engine object.
struct FromSearch {
  ruvesta::BookListItem book;
  std::shared_ptr<const ruvesta::BookSourceParser> parser;
  friend bool operator==(const FromSearch&, const FromSearch&) = default;
};
// A saved network novel, found under its history key (the book's URL).
struct FromHistory {
  std::string key;
  friend bool operator==(const FromHistory&, const FromHistory&) = default;
};
}  // namespace book_detail

using BookDetailState = std::variant<book_detail::FromSearch, book_detail::FromHistory>;

}  // namespace scrivly
