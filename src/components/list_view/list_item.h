#pragma once
// What a list's item builder is given and what it returns: the widget of one item and its size
// along the list's axis. A page's builder finds its own copy of the item by index.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

#include "platform/ui/handler.h"
#include "platform/widgets/buffer.h"

namespace scrivly {

enum class ListAxis : std::uint8_t { Vertical, Horizontal };

struct ListItemContext {
  std::size_t index = 0;
  std::uint16_t cross_size = 0;  // the inner width of a vertical list
  bool is_selected = false;
  ListAxis axis = ListAxis::Vertical;
};

// An item that can draw itself into any area, as often as asked.
class ListItemWidget {
 public:
  virtual ~ListItemWidget() = default;
  virtual void draw(widgets::Rect area, widgets::Buffer& buffer) const = 0;
};

using ItemWidget = std::shared_ptr<const ListItemWidget>;

struct BuiltItem {
  ItemWidget widget;
  std::uint16_t size = 0;  // cells along the axis (rows of a vertical list)
};

using ItemBuilder = ui::Handler<BuiltItem(const ListItemContext&)>;

namespace detail {
template <class W>
class WidgetItem final : public ListItemWidget {
 public:
  explicit WidgetItem(W widget) : widget_(std::move(widget)) {}
  void draw(widgets::Rect area, widgets::Buffer& buffer) const override { widget_.draw(area, buffer); }

 private:
  W widget_;
};
}  // namespace detail

// Any widget with a const draw(Rect, Buffer&) as a list item.
template <class W>
ItemWidget make_item_widget(W widget) {
  return std::make_shared<detail::WidgetItem<W>>(std::move(widget));
}

}  // namespace scrivly
