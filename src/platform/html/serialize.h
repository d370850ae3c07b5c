#pragma once
// HTML serialisation as the HTML standard's fragment serialisation algorithm gives it: void
// elements without end tags, attribute values in double quotes, "&", no-break space, "<" and
// ">" escaped in text, "&", no-break space and '"' in attribute values, and the text of
// script, style, xmp, iframe, noembed, noframes and plaintext written unescaped.
// Iterative: any depth of nesting is serialised without recursion.

#include <string>
#include <string_view>

#include "platform/html/document.h"

namespace scrivly::html {

// The node itself with its descendants (for a text node its escaped text, for a comment
// <!--data-->; for the document node, its children).
std::string outer_html(Node node);
// The node's children only.
std::string inner_html(Node node);

void append_outer_html(Node node, std::string& out);

// Whether outer_html(node) holds `word`, a text of ASCII letters, digits and underscores with at
// least one underscore, found without writing it: escapes (&amp; ...) and markup never make or
// break such a word, so it stands in a tag or attribute name, an attribute value, a comment, or
// a run of adjacent texts.
bool outer_html_contains_word(Node node, std::string_view word);
void append_inner_html(Node node, std::string& out);

}  // namespace scrivly::html
