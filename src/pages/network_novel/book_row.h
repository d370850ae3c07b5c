#pragma once
// The row of one book in a search or category list: a plain box, eight rows high, holding up to
// six labelled fields (those that are empty are left out), word-wrapped.

#include "components/list_view/list_item.h"
#include "ruvesta/book/book_list_item.h"
#include "theme/theme_config.h"

namespace scrivly {

inline constexpr std::uint16_t kBookRowHeight = 8;

ItemWidget book_row(ruvesta::BookListItem book, ThemeConfig theme, bool highlighted);

}  // namespace scrivly
