#pragma once
// The route state of "/book-detail": where the book to show comes from.

#include <string>
#include <variant>

namespace scrivly {

namespace book_detail {
// A saved network novel, found under its history key (the book's URL).
struct FromHistory {
  std::string key;
  friend bool operator==(const FromHistory&, const FromHistory&) = default;
};
}  // namespace book_detail

using BookDetailState = std::variant<book_detail::FromHistory>;

}  // namespace scrivly
