#pragma once
// Whether an element of a parsed page can be read in place of its serialisation parsed again.

#include "platform/html/document.h"

namespace scrivly::html {

// True when parsing outer_html(element) as a document, or as a fragment in a body, gives the
// element's subtree back node for node under body, so that Document::reparsed_element stands
// for that parse. Conservative: false for any element outside a common set of HTML elements
// (tables, forms, selects, templates, frames, head elements, raw-text and foreign elements
// among those left out), for nestings the parser would close or move (a block inside a p, a
// link inside a link, a list item inside a list item, a heading right inside a heading), for
// comments holding "-", "<" or ">", and for text holding NUL or CR.
bool reparses_unchanged(Node element);

}  // namespace scrivly::html
