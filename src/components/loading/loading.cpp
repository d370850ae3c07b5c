/*
 * Shows a spinner and a tip in a centred box and keeps the spinner turning. The step lives in a
 * hook state: a background coroutine advances it after each sleep, and each render turns the
 * current step into a frame.
 */
#include "components/loading/loading.h"

#include <chrono>

#include "components/center/center.h"
#include "hooks/use_theme.h"
#include "platform/runtime/time.h"
#include "platform/ui/async_hooks.h"

namespace scrivly {

namespace {

constexpr std::chrono::milliseconds kSpinnerPeriod{150};

// Has no exit of its own, so it runs until its owner drops it. The state handle is taken by value
// because it must outlive the suspensions.
rt::Awaitable<void> advance_loading_spinner(ui::State<std::int8_t> step) {
  for (;;) {
    co_await rt::sleep(kSpinnerPeriod);
    step.write([](std::int8_t& s) { s = next_spinner_step(s); });
  }
}

}  // namespace

const char* spinner_frame(std::int8_t step) {
  static constexpr const char* kFrames[] = {"|", "/", "-", "\\"};
  // The remainder of a negative number is negative in C++, so 4 is added: step -1 gives -1, then
  // 3, the last frame.
  return kFrames[((step % 4) + 4) % 4];
}

// 127 shows frame 3 and 0 shows frame 0, so the restart keeps the turning order.
std::int8_t next_spinner_step(std::int8_t step) { return step >= 127 ? 0 : static_cast<std::int8_t>(step + 1); }

ui::Element Loading(ui::Hooks& hooks, LoadingProps props) {
  const ThemeConfig theme = use_theme(hooks);
  ui::State<std::int8_t> step = hooks.use_state(std::int8_t{0});
  ui::use_future(hooks, [step] { return advance_loading_spinner(step); });

  widgets::Line line({widgets::Span(std::string(spinner_frame(step.get())) + " "), widgets::Span(std::move(props.tip))},
                     theme.loadingModal.text);
  ui::Element row = ui::view({.width = ui::percent(100), .height = ui::cells(1)},
                             ui::elements(ui::text({.text = widgets::Text(std::move(line)),
                                                    .alignment = widgets::Alignment::Center,
                                                    .layout = {.width = ui::percent(100), .height = ui::cells(1)}})));
  ui::Element box = ui::border({.border_style = theme.loadingModal.border,
                                .layout = {.width = ui::percent(100),
                                           .height = ui::percent(100),
                                           .direction = ui::FlexDirection::Column,
                                           .justify = ui::Justify::Center},
                                .children = ui::elements(std::move(row))});
  return ui::component<Center>({.width = ui::percent(50), .height = ui::cells(5), .children = ui::elements(std::move(box))});
}

}  // namespace scrivly
