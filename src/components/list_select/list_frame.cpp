/*
 * Chooses what a list's bordered box holds: spinner, rows or a centred message. The branches share
 * one set of border properties, and each returns as soon as its element is built. Loading is
 * tested before the item count, so items already present stay hidden while it lasts.
 */
#include "components/list_select/list_frame.h"

#include "components/center/center.h"
#include "components/loading/loading.h"

namespace scrivly {

// Leaves the children empty; `list_frame` fills them in for the spinner and the message.
ui::BorderProps list_frame_border(const ThemeConfig& theme, std::optional<widgets::Line> top_title,
                                  std::optional<widgets::Line> bottom_title) {
  return ui::BorderProps{.border_style = theme.basic.border,
                         .top_title = std::move(top_title),
                         .bottom_title = std::move(bottom_title),
                         .layout = {.width = ui::percent(100), .height = ui::percent(100)}};
}

ui::Element list_frame(const ThemeConfig& theme, ListFrameProps props) {
  ui::BorderProps frame = list_frame_border(theme, std::move(props.top_title), std::move(props.bottom_title));
  if (props.loading) {
    frame.children = ui::elements(ui::component<Loading>({.tip = std::move(props.loading_tip)}));
    return ui::border(std::move(frame));
  }
  if (props.item_count > 0) {
    // The list takes the frame as its own block instead of being a child of a border element.
    // `wrap` is off, so movement stops at the first and last rows.
    return list_view({.block = ui::block_of(frame),
                      .item_builder = std::move(props.render_item),
                      .state = props.state,
                      .item_count = props.item_count,
                      .selection_padding = 0,
                      .axis = ListAxis::Vertical,
                      .wrap = false});
  }
  ui::Element message = ui::text({.text = widgets::Text::raw(props.empty_message),
                                  .alignment = widgets::Alignment::Center,
                                  .wrap = widgets::Wrap{.trim = true},
                                  .style = widgets::Style{}.with_fg(theme.colors.warningColor)});
  // The message is centred in a box half the frame's width and five rows high.
  frame.children = ui::elements(ui::component<Center>(
      {.width = ui::percent(50), .height = ui::cells(5), .children = ui::elements(std::move(message))}));
  return ui::border(std::move(frame));
}

}  // namespace scrivly
