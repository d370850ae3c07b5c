#pragma once
// What ListSelect and MultiListSelect draw: a box with plain single-line borders and optional
// titles, holding a spinner while loading, the items in a ListView, or a centred message when
// there are none.

#include <cstddef>
#include <optional>
#include <string>

#include "components/list_view/list_view.h"
#include "hooks/use_theme.h"
#include "platform/ui/ui.h"

namespace scrivly {

struct ListFrameProps {
  std::optional<widgets::Line> top_title{};
  std::optional<widgets::Line> bottom_title{};
  std::string empty_message{};
  bool loading = false;
  std::string loading_tip{};
  std::size_t item_count = 0;
  ItemBuilder render_item{};
  ui::State<ListViewState> state{};
};

// The box: borders in the theme's basic border style, the titles on its edges, no padding.
ui::BorderProps list_frame_border(const ThemeConfig& theme, std::optional<widgets::Line> top_title,
                                  std::optional<widgets::Line> bottom_title);

// The first that applies: the spinner (while loading), the list (with items), the message.
ui::Element list_frame(const ThemeConfig& theme, ListFrameProps props);

// The frame's part of ListSelectProps or MultiListSelectProps (taken out of `props`), with the
// number of items counted before the items were moved away.
template <class Props>
ListFrameProps list_frame_props(Props& props, std::size_t item_count, ui::State<ListViewState> state) {
  return ListFrameProps{.top_title = std::move(props.top_title),
                        .bottom_title = std::move(props.bottom_title),
                        .empty_message = std::move(props.empty_message),
                        .loading = props.loading,
                        .loading_tip = std::move(props.loading_tip),
                        .item_count = item_count,
                        .render_item = std::move(props.render_item),
                        .state = std::move(state)};
}

}  // namespace scrivly
