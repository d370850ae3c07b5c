#include "app/main/reader.h"

#include <asio/co_spawn.hpp>
#include <asio/use_awaitable.hpp>

#include "app/shell/app.h"
#include "platform/fullscreen/run.h"

namespace scrivly {

rt::Awaitable<ApplicationOutcome> run_reader(std::optional<Commands> command) {
  ui::MoveFunction<ui::Element()> make_root = [command = std::move(command)] {
    return ui::component<App>({.command = command});
  };
  // The tree runs on a strand: its updates, events and component futures never overlap.
  auto run = asio::co_spawn(rt::Runtime::shared().make_strand(), fullscreen::run_fullscreen(std::move(make_root)),
                            asio::use_awaitable);
  co_await std::move(run);
  co_return ApplicationOutcome{};
}

}  // namespace scrivly
