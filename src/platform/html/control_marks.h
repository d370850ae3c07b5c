#pragma once
// gumbo turns control characters of its input (C0 other than NUL, tab, line feed, form feed and
// carriage return; DEL; C1) into U+FFFD, where the HTML standard keeps them. To keep them, the
// input has each such character marked as a private-use code point of plane 16 (U+10FF00 plus
// the character) before parsing, and the parsed strings have the marks turned back. Input that
// already holds a plane-16 code point is parsed as it is (its marks could not be told apart).

#include <optional>
#include <string>
#include <string_view>

namespace scrivly::html {

// `html` with its control characters marked, or nullopt when it holds none to mark or holds
// plane-16 code points of its own.
std::optional<std::string> mark_controls(std::string_view html);

// Turns the marks in the NUL-terminated `text` back into the characters they stand for, in
// place (the text only shrinks).
void unmark_controls(char* text);

}  // namespace scrivly::html
