#pragma once
// SelectBookSource: the saved book sources. Enter opens the book list of the highlighted one;
// d asks to delete it and, once confirmed, removes it from the loaded list.

#include <optional>
#include <vector>

#include "app_base/states/app_states.h"
#include "components/list_view/list_view_state.h"
#include "hooks/key_shortcut_info.h"
#include "platform/ui/element.h"
#include "platform/ui/hooks.h"

namespace scrivly {

struct SelectBookSourceProps {
  bool is_active = false;
};

// Removes the highlighted source from the loaded list and highlights the row before it (0 for
// the first). Nothing without a highlight, a loaded list or a row at that index.
void delete_highlighted_source(BookSourceCacheState cache, ui::State<ListViewState> list_state);

// The help rows of the list's keys: d deletes, then the moves and Enter.
KeyShortcutInfo select_book_source_shortcuts();

ui::Element SelectBookSource(ui::Hooks& hooks, SelectBookSourceProps props);

}  // namespace scrivly
