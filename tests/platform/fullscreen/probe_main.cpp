// A tiny full-screen program for the end-to-end tests: shows a title and a count of key
// presses; q asks to exit, f starts a future that fails, e writes a line for standard error.
// Not part of the product.

#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

#include "platform/fullscreen/run.h"
#include "platform/term/stderr_lines.h"
#include "platform/ui/async_hooks.h"
#include "platform/ui/ui.h"

namespace {

using namespace scrivly;

struct ProbeProps {};

// The co_return is never reached, but it makes this a coroutine: the exception is raised while the
// awaitable runs and is not thrown at the caller that creates it.
rt::Awaitable<void> fail_soon() {
  throw std::runtime_error("probe future failed");
  co_return;
}

ui::Element FailingFuture(ui::Hooks& hooks) {
  ui::use_future(hooks, [] { return fail_soon(); });
  return {};
}

ui::Element Probe(ui::Hooks& hooks, ProbeProps) {
  ui::State<int> presses = hooks.use_state(0);
  ui::State<bool> failing = hooks.use_state(false);
  ui::ExitHandle exit = hooks.use_exit();
  // The state and exit handles are captured by value, so the callback does not depend on this
  // call's locals, which are gone when an event arrives.
  hooks.use_events([presses, failing, exit](const term::Event& e) mutable {
    const term::KeyEvent* key = term::as_key(e);
    // Pastes and other events without a key give a null pointer here, and key events that are not
    // presses are dropped too, so neither adds to the count.
    if (!key || !key->is_press()) return;
    if (key->is_char(U'q')) exit.request();
    if (key->is_char(U'f')) failing.set(true);
    if (key->is_char(U'e')) term::write_stderr_line("probe: a line for standard error");
    // Runs for q, f and e as well: pressing f and then e raises the count by 2.
    presses.write([](int& n) { ++n; });
  });
  const ui::Size size = hooks.use_terminal_size();
  return ui::view({.width = ui::percent(100), .height = ui::percent(100)},
                  ui::elements(ui::text({.text = widgets::Text("Probe 探针 ready"), .layout = {.height = ui::cells(1)}}),
                               ui::text({.text = widgets::Text("presses: " + std::to_string(presses.get())),
                                         .layout = {.height = ui::cells(1)}}),
                               ui::text({.text = widgets::Text("size: " + std::to_string(size.width) + "x" +
                                                               std::to_string(size.height)),
                                         .layout = {.height = ui::cells(1)}}),
                               failing.get() ? ui::component<FailingFuture>() : ui::Element{}));
}

}  // namespace

int main() {
  asio::io_context io;
  // Filled by the completion handler during io.run(), and read only after that returns. It stays
  // null when the run ends without an exception, which is what separates exit code 0 from 70.
  std::exception_ptr failure;
  asio::co_spawn(io, fullscreen::run_fullscreen([] { return ui::component<Probe>({}); }),
                 [&](std::exception_ptr e) { failure = e; });
  io.run();
  if (failure) {
    std::fputs("probe: the full-screen run ended abnormally\n", stderr);
    return 70;
  }
  std::puts("probe: done");
  return 0;
}
