#pragma once
// SelectBooks: the book list page of one book source (the route state). It builds the source's
// engine object, loads its categories, and hosts FindBook with the current category. Tab opens
// the category popup, i the key help.

#include "hooks/key_shortcut_info.h"
#include "platform/ui/element.h"
#include "platform/ui/hooks.h"
#include "platform/widgets/text.h"
#include "ruvesta/book/explore_item.h"

namespace scrivly {

namespace ruvesta {
// A category's row in the popup: its title.
widgets::Line select_row_line(const ExploreItem& item);
}  // namespace ruvesta

KeyShortcutInfo select_books_shortcuts();

ui::Element SelectBooks(ui::Hooks& hooks);

}  // namespace scrivly
