#pragma once
// The row of one book source in the saved list and in the import list: a plain box holding the
// source's name, then its address and its last update time.

#include <optional>

#include "components/list_view/list_item.h"
#include "ruvesta/book_source/book_source.h"
#include "theme/theme_config.h"

namespace scrivly {

inline constexpr std::uint16_t kBookSourceRowHeight = 5;
inline constexpr std::uint16_t kImportSourceRowHeight = 4;

struct BookSourceRowLook {
  bool highlighted = false;
  std::optional<bool> marked;  // set: the import list's row, with its check column
};

// "最后更新: " and the UTC date and time of the source's lastUpdateTime (nothing after it when
// that is no representable date).
std::string last_update_text(const ruvesta::BookSource& source);

ItemWidget book_source_row(ruvesta::BookSource source, ThemeConfig theme, BookSourceRowLook look);

}  // namespace scrivly
