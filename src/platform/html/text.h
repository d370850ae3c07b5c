#pragma once
// Text of a subtree: the text nodes (text, whitespace and CDATA) below a node in document order.

#include <string>
#include <vector>

#include "platform/html/document.h"

namespace scrivly::html {

// The data of every text node at or below `node`, in document order, concatenated.
std::string text_content(Node node);
void append_text_content(Node node, std::string& out);

// The text nodes at or below `node`, in document order.
std::vector<Node> text_nodes(Node node);

}  // namespace scrivly::html
