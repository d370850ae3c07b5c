#pragma once
// ShortcutInfo: the key-help dialog of a page, with a table of the page's keys ("当前页") above
// the keys that work everywhere ("全局"). The page toggles `open` with i.

#include <vector>

#include "hooks/key_shortcut_info.h"
#include "hooks/use_keys.h"
#include "platform/ui/ui.h"
#include "platform/widgets/table.h"

namespace scrivly {

// The keys that work on every page, which the application's layout handles: b/B back, g/G
// forward, q/Q exit; modifiers are not examined.
KeyTable global_keys(ui::RouterHandle router, ui::ExitHandle exit);

// i or I shows or hides a page's key help. Its row is the global table's: pages leave it out of
// their own.
KeyTable help_toggle_keys(ui::State<bool> show_help);

// The pairs that work on every page: those of the global keys, then the help key's.
KeyShortcutInfo global_shortcuts();

// One table row per pair: the description, then the key.
std::vector<widgets::Row> shortcut_rows(const std::vector<KeyShortcut>& pairs);

struct ShortcutInfoProps {
  KeyShortcutInfo key_shortcut_info{};
  bool open = false;
};

ui::Element ShortcutInfo(ui::Hooks& hooks, ShortcutInfoProps props);

}  // namespace scrivly
