#pragma once
// Row builders for list tests: item i drawn as its text, one line per '\n'-separated part,
// prefixed with "> " while selected.

#include <string>
#include <vector>

#include "components/list_view/list_item.h"
#include "platform/widgets/paragraph.h"

namespace scrivly::testing {

inline ItemBuilder text_rows(std::vector<std::string> items) {
  return [items = std::move(items)](const ListItemContext& context) {
    const std::string& item = items.at(context.index);
    widgets::Text text = widgets::Text::raw((context.is_selected ? "> " : "") + item);
    const auto height = static_cast<std::uint16_t>(text.height());
    return BuiltItem{make_item_widget(widgets::Paragraph(std::move(text))), height};
  };
}

}  // namespace scrivly::testing
