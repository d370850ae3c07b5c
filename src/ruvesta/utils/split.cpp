/*
 * Cuts a text into views by searching from left to right, without copying characters.
 */
#include "ruvesta/utils/split.h"

namespace scrivly::ruvesta {

std::vector<std::string_view> split_all(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (std::size_t at; (at = text.find(separator, start)) != std::string_view::npos; start = at + separator.size()) {
    pieces.push_back(text.substr(start, at - start));
  }
  // The rest after the last separator: "a,b," ends with an empty piece.
  pieces.push_back(text.substr(start));
  return pieces;
}

}  // namespace scrivly::ruvesta
