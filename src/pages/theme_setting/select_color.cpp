/*
 * Offers a colour by typed text or from a fixed list and delivers the choice through a channel.
 * Each opening makes a new channel and spawns a task that owns the receiving end and the caller's
 * handler; closing drops the stored sender. The input and the list hold copies of that sender, and
 * the task ends once the last copy is gone.
 */
#include "pages/theme_setting/select_color.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "components/select/select.h"
#include "hooks/use_text_entry.h"
#include "platform/runtime/channel.h"
#include "platform/runtime/task.h"

namespace scrivly {

namespace {

using widgets::Color;
using ColorSender = rt::Sender<Color>;

// The parameters are taken by value because the coroutine outlives the call that starts it. An
// empty result from recv means the channel is closed, which ends the task.
rt::Awaitable<void> forward_picked_colors(rt::Receiver<Color> receiver, ui::Handler<void(Color)> on_select) {
  for (;;) {
    std::optional<Color> color = co_await receiver.recv();
    if (!color) co_return;
    on_select(*color);
  }
}

// The channel of one opening of the picker, with the state it was made for.
struct PickerChannel {
  // Empty until the first render, so the first comparison differs from both true and false and the
  // set-up runs once even for a closed picker.
  std::optional<bool> made_for_open;
  std::optional<ColorSender> sender;
};

void send_picked_color(const std::optional<ColorSender>& sender, Color color) {
  // try_send does not wait, so the key handler is never held up; its result is dropped. Without a
  // sender, as while closed, the choice goes nowhere.
  if (sender) (void)sender->try_send(color);
}

}  // namespace

const std::array<Color, 16>& picker_palette() {
  static const std::array<Color, 16> palette{Color::Reset,    Color::Black,      Color::White,       Color::Red,
                                             Color::Green,    Color::Yellow,     Color::Blue,        Color::Magenta,
                                             Color::Gray,     Color::DarkGray,   Color::LightRed,    Color::LightGreen,
                                             Color::LightYellow, Color::LightBlue, Color::LightMagenta, Color::LightCyan};
  return palette;
}

Validation validate_color_input(const std::string& text) {
  if (widgets::parse_color(text)) return {true, ""};
  return {false, "Failed to parse Colors"};
}

ui::Element SelectColor(ui::Hooks& hooks, SelectColorProps props) {
  PickerChannel& channel = hooks.use_ref(PickerChannel{});
  // Runs only when `open` changes. Rebuilding at each render would replace the channel while a
  // colour may still be waiting in it.
  if (channel.made_for_open != props.open) {
    channel.made_for_open = props.open;
    channel.sender.reset();
    if (props.open) {
      auto [sender, receiver] = rt::channel<Color>(1);
      channel.sender = std::move(sender);
      // The handler is moved in from the render that opens the picker, so handlers passed by later
      // renders of the same opening are not used.
      rt::spawn(forward_picked_colors(std::move(receiver), std::move(props.on_select)));
    }
  }

  const auto& palette = picker_palette();
  const auto found = std::find(palette.begin(), palette.end(), props.color);
  // A colour of the list is preselected there, for example Red at index 3, and the input starts
  // empty. Another colour has no index and its text fills the input instead.
  const std::optional<std::size_t> preselected =
      found == palette.end() ? std::nullopt : std::optional<std::size_t>(found - palette.begin());
  std::string initial_text = preselected ? std::string() : widgets::to_string(props.color);

  // A copy for this render's handlers, which may run after the ref has been reset.
  std::optional<ColorSender> sender = channel.sender;
  ui::Element input = ui::component<SearchInput>(
      {.value = std::move(initial_text),
       .placeholder = "输入颜色名称如: Red 或 #FF0000",
       .validate = [](std::string text) { return validate_color_input(text); },
       .on_submit = [sender](std::string text) {
         // The return value says whether the text was a colour; text that does not parse sends
         // nothing.
         std::optional<Color> color = widgets::parse_color(text);
         if (color) send_picked_color(sender, *color);
         return color.has_value();
       },
       .clear_on_submit = false,
       .clear_on_escape = true,
       .is_active = props.open});
  ui::Element list = ui::component<Select<Color>>(
      {.selected_index = preselected,
       .items = share_items(std::vector<Color>(palette.begin(), palette.end())),
       .empty_message = "暂无数据",
       .on_select = [sender](Color color) { send_picked_color(sender, color); },
       .highlight_symbol = "➤ ",
       .is_editing = props.open});
  return ui::modal({.open = props.open,
                    .width = ui::percent(60),
                    .height = ui::percent(70),
                    .style = widgets::Style{}.with_modifier(widgets::Modifier::DIM),
                    .children = ui::elements(ui::view({.width = ui::percent(100), .height = ui::percent(100)},
                                                      ui::elements(std::move(input), std::move(list))))});
}

}  // namespace scrivly
