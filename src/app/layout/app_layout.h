#pragma once
// AppLayout: the component of the root route. It shows the current page through the router's
// outlet, opens the first page that the start-up subcommand asks for, and handles the global
// keys: b back, g forward, q quit (presses only, not while a text input is typed into).

#include <optional>

#include "app_base/cli/cli.h"
#include "cache/history.h"
#include "hooks/use_keys.h"
#include "platform/ui/ui.h"

namespace scrivly {

// What the current history entry says about the start-up subcommand: nothing when its route
// state is of another type, else the subcommand it carries (which may be absent).
using StartupCommand = std::optional<std::optional<Commands>>;

StartupCommand startup_command_of(const ui::RouterHandle& router);

// Opens the page of `command`: quick the newest history entry, network the book sources, local
// the file selection (in its folder), history the history page; nothing otherwise.
void dispatch_startup_command(ui::RouterHandle router, const StartupCommand& command,
                              const std::optional<History>& history);

void handle_global_key(const term::Event& event, bool is_editing, ui::RouterHandle router, const ui::ExitHandle& exit);

ui::Element AppLayout(ui::Hooks& hooks);

}  // namespace scrivly
