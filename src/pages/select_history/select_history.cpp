/*
 * Shows the shared reading history as a list and lets the user reopen or delete entries. The first
 * render of a visit merges the file into the shared History, and the list is then drawn from a
 * copy of its entries. Opening an entry goes to the router, while deleting passes through the
 * confirmation dialog before it changes the History, the highlighted position and the file. The
 * two dialog flags are shared by the keys, the help and the list, whose own keys are off while
 * either dialog is open.
 */
#include "pages/select_history/select_history.h"

#include <string>
#include <utility>
#include <vector>

#include "app_base/dialogs/shortcut_info.h"
#include "app_base/dialogs/warning_modal.h"
#include "app_base/navigation/navigation.h"
#include "app_base/navigation/paths.h"
#include "cache/history.h"
#include "components/confirm_modal/confirm_modal.h"
#include "components/list_select/list_select.h"
#include "hooks/use_keys.h"
#include "hooks/use_theme.h"
#include "pages/select_history/history_row.h"

namespace scrivly {

// Returns before touching the state when the read fails, so the caller gets the error and the
// current History stays in use.
std::optional<AppError> init_history_page(HistoryState history) {
  AppResult<History> loaded = load_history();
  if (!loaded) return std::move(loaded).error();
  history.write([&](std::optional<History>& current) {
    // A folder chosen in this run that the file does not hold yet stays, and is written now.
    const bool keep_folder = current && current->local_path && current->local_path != loaded->local_path;
    // The folder in memory wins over the file's whenever the two differ, also when the file names
    // another one: with A in memory and B in the file, A is kept. With no folder in memory, the
    // file's value stands.
    if (keep_folder) loaded->local_path = current->local_path;
    current = std::move(*loaded);  // the replaced value writes itself
    // Must follow the assignment so that the merged value is what gets written. A failed write is
    // ignored.
    if (keep_folder) (void)save_history(*current);
  });
  return std::nullopt;
}

// The entry's key is passed on in both cases: as the path of a local novel, or as the history key
// from which the detail page starts.
void open_history_item(ui::RouterHandle router, const HistoryEntry& entry) {
  if (std::holds_alternative<LocalHistoryItem>(entry.second)) {
    navigate_with_path(std::move(router), paths::kLocalNovel, entry.first);
  } else {
    navigate_to_book_detail(std::move(router), book_detail::FromHistory{entry.first});
  }
}

// The index refers to the entries as they are now, so it is checked again inside the write.
// Without a highlight, or with an index past the end, nothing is removed or saved.
void delete_selected_history(ui::State<ListViewState> position, HistoryState history, ui::State<bool> show_delete_confirm) {
  if (const std::optional<std::size_t> selected = position.get().selected) {
    const std::size_t i = *selected;
    bool removed = false;
    history.write([&](std::optional<History>& current) {
      if (!current || i >= current->histories.size()) return;
      current->histories.erase(current->histories.begin() + static_cast<std::ptrdiff_t>(i));
      // Deleting index 3 highlights 2, and deleting 0 keeps 0. On a list that has just become
      // empty, 0 is out of range, which the size check above catches at the next delete.
      position.write([&](ListViewState& s) { s.selected = i == 0 ? 0 : i - 1; });
      removed = true;
    });
    // The file is written after the write callback has returned, and only when an entry was really
    // removed.
    if (removed) {
      history.read([](const std::optional<History>& current) {
        if (current) (void)save_history(*current);
      });
    }
  }
  // Reached on each path, so the dialog closes even if there was nothing to delete.
  show_delete_confirm.set(false);
}

namespace {

// The delete dialog's wording of its y and n keys.
const ConfirmKeyHelp kDeleteHelp{.confirm = "确认删除", .cancel = "取消删除"};

// d asks to delete the highlighted entry, i shows the key help.
KeyTable history_page_keys(ui::State<ListViewState> position, ui::State<bool> show_delete_confirm, ui::State<bool> show_help) {
  return KeyTable()
      .on({Key::ch('D'), Key::ch('d')}, "删除选中的历史记录", "D",
          [position, show_delete_confirm]() mutable {
            // Without a highlighted entry this sets false, so the dialog cannot open on nothing.
            // Pressed while the dialog is open, the key closes it.
            show_delete_confirm.set(position.get().selected.has_value() && !show_delete_confirm.get());
          })
      .on({Key::ch('I'), Key::ch('i')}, [show_help]() mutable { show_help.set(!show_help.get()); });
}

// The rows of H and L, which have no key of their own (Enter is the list's).
const KeyShortcutInfo kHistoryMoveRows{{"取消选择", "H / ◄"}, {"确认选择", "L / ► / Enter"}};

// An open dialog replaces the whole help with its own y and n rows; otherwise the order is list
// movement, H and L, then the page's keys.
KeyShortcutInfo history_help(const KeyShortcutInfo& page_keys, bool dialog_open) {
  if (dialog_open) return confirm_modal_shortcuts(kDeleteHelp);
  return list_movement_shortcuts().then(kHistoryMoveRows).then(page_keys);
}

}  // namespace

KeyShortcutInfo history_page_shortcuts(bool dialog_open) {
  // Default states are enough here because only the descriptions of the table are used, not its
  // handlers.
  return history_help(history_page_keys({}, {}, {}).shortcuts(), dialog_open);
}

namespace {

widgets::Line count_title(const std::optional<std::size_t>& selected, std::size_t total) {
  // The index is zero-based and the title counts from one: index 2 of 12 gives "3/12 条". No
  // highlight counts as the first entry.
  const std::string text = std::to_string(selected ? *selected + 1 : 1) + "/" + std::to_string(total) + " 条";
  return widgets::Line({widgets::Span(text)}, widgets::Style{}.without_modifier(widgets::Modifier::DIM));
}

}  // namespace

ui::Element SelectHistory(ui::Hooks& hooks) {
  const ThemeConfig theme = use_theme(hooks);
  HistoryState history = hooks.use_context<HistoryState>();
  ui::RouterHandle router = hooks.use_router();
  ui::State<bool> show_delete_confirm = hooks.use_state(false);
  ui::State<bool> show_help = hooks.use_state(false);
  ui::State<ListViewState> position = hooks.use_state(ListViewState{});
  bool& loaded = hooks.use_ref(false);
  ui::State<std::optional<AppError>> load_error = hooks.use_state(std::optional<AppError>{});
  // The flag is set before the load and lives as long as the page, so later renders do not read
  // the file again and undo changes in memory.
  if (!loaded) {
    loaded = true;
    // The error is stored during the render and read further down in the same render, so the
    // dialog shows it right away.
    load_error.set_silent(init_history_page(history));
  }
  const KeyShortcutInfo page_keys = use_keys(hooks, true, history_page_keys(position, show_delete_confirm, show_help));

  // Copies the entries out, so the rest of the render works without access to the shared state.
  std::optional<std::vector<HistoryEntry>> entries = history.read([](const std::optional<History>& current) {
    return current ? std::optional(current->histories) : std::nullopt;
  });
  const std::size_t total = entries ? entries->size() : 0;
  const bool dialog_open = show_delete_confirm.get();
  const bool help_open = show_help.get();
  const std::optional<AppError> error = load_error.get();
  std::vector<HistoryEntry> items = entries ? *entries : std::vector<HistoryEntry>{};
  // Braced initialisers run in written order: `.items` takes its copy before `.render_item` moves
  // the vector away. Swapping the two would leave the list empty.
  return ui::fragment(ui::elements(
      ui::component<ListSelect<HistoryEntry>>(
          {.items = items,
           .render_item = history_row(std::move(items), theme),
           .on_select = [router](HistoryEntry entry) { open_history_item(router, entry); },
           .state = position,
           .is_editing = !dialog_open && !help_open,
           .top_title = widgets::Line("历史记录"),
           .bottom_title = count_title(position.get().selected, total),
           .empty_message = "暂无历史记录",
           .loading = false,
           .loading_tip = "加载中..."}),
      ui::component<ConfirmModal>(
          {.title = "警告",
           .content = "确认删除该历史记录吗？",
           .open = dialog_open,
           .on_confirm = [position, history, show_delete_confirm] {
             delete_selected_history(position, history, show_delete_confirm);
           },
           .on_cancel = [show_delete_confirm]() mutable { show_delete_confirm.set(false); },
           .help = kDeleteHelp}),
      ui::component<ShortcutInfo>({.key_shortcut_info = history_help(page_keys, dialog_open), .open = help_open}),
      ui::component<WarningModal>(
          {.message = debug_optional_error(error), .is_error = true, .open = error.has_value()})));
}

}  // namespace scrivly
