#pragma once
// BookSourceManager: the page of the saved book sources. Select mode shows the saved list; import
// mode the import view with the saved list beside it. Tab switches the mode (the old mode's
// views go with their state), i the key help. It opens in select mode when sources are saved.

#include "hooks/key_shortcut_info.h"
#include "platform/ui/element.h"
#include "platform/ui/hooks.h"

namespace scrivly {

KeyShortcutInfo book_source_manager_shortcuts(bool select_mode);

ui::Element BookSourceManager(ui::Hooks& hooks);

}  // namespace scrivly
