/*
 * Hosts the pages and translates the start-up subcommand into a first navigation. On each draw
 * AppLayout reads the command from the current route state, compares it with the one it last
 * handled and, if they differ, lets CommandDispatch push the matching route. The history is only
 * read, to find the newest entry for the quick command. The global keys are registered separately
 * and act on the same router.
 */
#include "app/layout/app_layout.h"

#include "app_base/dialogs/shortcut_info.h"

#include <utility>
#include <variant>

#include "app_base/navigation/navigation.h"
#include "app_base/navigation/paths.h"
#include "app_base/states/app_states.h"
#include "cache/history.h"

namespace scrivly {

namespace {

// The newest history entry: a local novel opens its reading page, a network novel its details.
void open_newest_history_entry(ui::RouterHandle router, const std::optional<History>& history) {
  // Must come before front(), which is undefined on an empty list.
  if (!history || history->histories.empty()) return;
  const auto& [key, item] = history->histories.front();
  if (std::holds_alternative<LocalHistoryItem>(item)) {
    navigate_with_path(router, paths::kLocalNovel, key);
  } else {
    navigate_to_book_detail(router, book_detail::FromHistory{key});
  }
}

// Has one overload for each subcommand, as std::visit requires. It holds references, so it is only
// built for the duration of a visit.
struct CommandDispatch {
  ui::RouterHandle& router;
  const std::optional<History>& history;

  void operator()(const commands::Quick&) const { open_newest_history_entry(router, history); }
  // Does nothing here: application_task carries out clear before any reader is started.
  void operator()(const commands::Clear&) const {}
  void operator()(const commands::Network&) const { router.push(paths::kBookSource); }
  void operator()(const commands::Local& local) const {
    if (local.path) {
      navigate_with_path(router, paths::kSelectFile, *local.path);
    } else {
      router.push(paths::kSelectFile);
    }
  }
  void operator()(const commands::History&) const { router.push(paths::kSelectHistory); }
};

}  // namespace

StartupCommand startup_command_of(const ui::RouterHandle& router) {
  auto holder = router.state<std::optional<Commands>>();
  if (!holder) return std::nullopt;
  return *holder;
}

void dispatch_startup_command(ui::RouterHandle router, const StartupCommand& command,
                              const std::optional<History>& history) {
  // Tests both levels: the outer is empty when the route state has another type, the inner when no
  // subcommand was given.
  if (!command || !*command) return;
  std::visit(CommandDispatch{router, history}, **command);
}

void handle_global_key(const term::Event& event, bool is_editing, ui::RouterHandle router, const ui::ExitHandle& exit) {
  if (!is_editing) global_keys(std::move(router), exit).dispatch(event);
}

ui::Element AppLayout(ui::Hooks& hooks) {
  ui::RouterHandle router = hooks.use_router();
  HistoryState history = hooks.use_context<HistoryState>();
  ui::ExitHandle exit = hooks.use_exit();

  // Acts once per start-up value: again only when the current entry carries a different one.
  std::optional<StartupCommand>& dispatched = hooks.use_ref(std::optional<StartupCommand>{});
  StartupCommand command = startup_command_of(router);
  // An empty dispatched means that nothing was handled yet, which differs from a handled but
  // absent command, so the first draw always enters.
  if (!dispatched || *dispatched != command) {
    history.read([&](const std::optional<History>& h) { dispatch_startup_command(router, command, h); });
    dispatched = std::move(command);
  }

  use_keys(hooks, true, global_keys(router, exit));
  return ui::outlet();
}

}  // namespace scrivly
