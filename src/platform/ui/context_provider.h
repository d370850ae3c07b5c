#pragma once
// context_provider(value, children): makes `value` visible, by its type T, to use_context<T>()
// of every component below it. The nearest provider of a type wins. The children are drawn
// over the provider's whole area and it lays out like its first child.

#include <optional>
#include <utility>
#include <vector>

#include "platform/ui/component.h"

namespace scrivly::ui {

template <class T>
struct ContextProviderProps {
  T value;
  std::vector<Element> children{};
};

template <class T>
class ContextProvider final : public StructComponent<ContextProviderProps<T>> {
 public:
  void update(ContextProviderProps<T> props, UpdateContext& ctx) override {
    value_.reset();
    value_.emplace(std::move(props.value));
    ctx.set_children_providing(std::move(props.children), *value_);
  }
  void draw(DrawContext& ctx) override { ctx.draw_children_over(ctx.area()); }
  bool layout_from_child() const override { return true; }

 private:
  std::optional<T> value_;
};

template <class T>
Element context_provider(T value, std::vector<Element> children) {
  return element<ContextProvider<T>>(ContextProviderProps<T>{std::move(value), std::move(children)});
}

}  // namespace scrivly::ui
