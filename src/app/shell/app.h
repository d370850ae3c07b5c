#pragma once
// App: the root component. It owns the application-wide states, loads the saved state once,
// and shows the start-up error dialog, the loading screen ("加载缓存中...") or the pages.

#include <optional>

#include "app_base/cli/cli.h"
#include "platform/ui/ui.h"

namespace scrivly {

inline constexpr const char* kLoadingCacheTip = "加载缓存中...";

struct AppProps {
  std::optional<Commands> command{};  // the start-up subcommand
};

ui::Element App(ui::Hooks& hooks, AppProps props);

}  // namespace scrivly
