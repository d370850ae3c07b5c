#pragma once
// SelectHistory: the page of the reading history ("/select-history"), newest first, five lines
// per entry. Enter reopens an entry (a local novel in the reading page, a network novel through
// its detail page); d asks "确认删除该历史记录吗？" and deletes the highlighted entry, writing
// "history.json" at once; i shows the key help.
//
// Each visit reads "history.json" again. A folder chosen earlier in the run that the file does
// not hold yet is kept and written; when the read fails, the History in use is kept and the
// error is shown in the error dialog.

#include <optional>

#include "app_base/states/app_states.h"
#include "cache/history.h"
#include "components/list_view/list_view_state.h"
#include "error/app_error.h"
#include "hooks/key_shortcut_info.h"
#include "platform/ui/ui.h"

namespace scrivly {

// Reads the history again into `history`; the error of a failed read (the History is kept).
std::optional<AppError> init_history_page(HistoryState history);

// Enter on an entry: "/local-novel" with the file's path, or the detail page of a network novel.
void open_history_item(ui::RouterHandle router, const HistoryEntry& entry);

// The confirmation's action: removes the highlighted entry, highlights the one above it (or the
// new first), writes "history.json" (a failure is ignored) and closes the dialog.
void delete_selected_history(ui::State<ListViewState> position, HistoryState history, ui::State<bool> show_delete_confirm);

// The help pairs, with the dialog closed or open.
KeyShortcutInfo history_page_shortcuts(bool dialog_open);

ui::Element SelectHistory(ui::Hooks& hooks);

}  // namespace scrivly
