/*
 * Hands child elements to the framework on update and has the draw context paint them on draw.
 * View keeps only its layout, by which its children are placed, while Fragment draws its children
 * over one shared area.
 */
#include "platform/ui/view.h"

namespace scrivly::ui {

void View::update(ViewProps props, UpdateContext& ctx) {
  layout_ = props.layout;
  // The children are moved into the context and not kept here, so draw reaches them only through
  // ctx.
  ctx.set_children(std::move(props.children));
}

void View::draw(DrawContext& ctx) { ctx.draw_children(layout_, ctx.area()); }

Element view(Layout layout, std::vector<Element> children) {
  return element<View>(ViewProps{layout, std::move(children)});
}

namespace {

struct FragmentProps {
  std::vector<Element> children;
};

class Fragment final : public StructComponent<FragmentProps> {
 public:
  void update(FragmentProps props, UpdateContext& ctx) override { ctx.set_children(std::move(props.children)); }
  void draw(DrawContext& ctx) override { ctx.draw_children_over(ctx.area()); }
};

}  // namespace

Element fragment(std::vector<Element> children) { return element<Fragment>(FragmentProps{std::move(children)}); }

}  // namespace scrivly::ui
