#include "components/center/center.h"

namespace scrivly {

using ui::FlexDirection;
using ui::Justify;
using ui::percent;

ui::Element Center(ui::Hooks&, CenterProps props) {
  // Three boxes, each centring along one direction: a band of `height` rows, a column of
  // `width` in it, and the children stacked in that column.
  ui::Element inner = ui::view({.width = props.width, .height = percent(100), .direction = FlexDirection::Column,
                                .justify = Justify::Center},
                               std::move(props.children));
  ui::Element middle = ui::view({.width = percent(100), .height = props.height, .direction = FlexDirection::Row,
                                 .justify = Justify::Center},
                                ui::elements(std::move(inner)));
  return ui::view({.width = percent(100), .height = percent(100), .direction = FlexDirection::Column,
                   .justify = Justify::Center},
                  ui::elements(std::move(middle)));
}

}  // namespace scrivly
