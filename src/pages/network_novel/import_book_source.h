#pragma once
// ImportBookSource: an address input and the book sources found at the submitted address. Space
// marks rows, Enter adds the marked sources to the loaded list, each replacing a saved source
// with the same name and URL. The marks are cleared whenever a new list arrives.

#include <vector>

#include "app_base/states/app_states.h"
#include "hooks/key_shortcut_info.h"
#include "platform/ui/element.h"
#include "platform/ui/hooks.h"
#include "ruvesta/book_source/book_source.h"

namespace scrivly {

struct ImportBookSourceProps {
  bool is_active = false;
};

// Each source in turn: a saved one with the same bookSourceUrl and bookSourceName removed, then
// the source appended. Nothing while no list is loaded.
void import_selected_sources(BookSourceCacheState cache, std::vector<ruvesta::BookSource> sources);

// The help rows: the address input's, then the list's keys.
KeyShortcutInfo import_book_source_shortcuts();

ui::Element ImportBookSource(ui::Hooks& hooks, ImportBookSourceProps props);

}  // namespace scrivly
