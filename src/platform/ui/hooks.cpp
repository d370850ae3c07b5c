/*
 * Registers the handlers of a function component and runs them. The first render creates a slot
 * per call and lists a raw pointer to it by kind; later renders find the same slot by position and
 * only replace its handler. The lists keep call order, while store.slots owns the objects.
 */
#include "platform/ui/hooks.h"


#include <string>


namespace scrivly::ui {

void Hooks::use_events(MoveFunction<void(const term::Event&)> handler) {
  auto& slot = next<detail::EventSlot>([this] {
    auto s = std::make_unique<detail::EventSlot>();
    store_.events.push_back(s.get());
    return s;
  });
  slot.handler = std::move(handler);
}

void Hooks::use_on_unmount(MoveFunction<void()> handler) {
  auto& slot = next<detail::UnmountSlot>([this] {
    auto s = std::make_unique<detail::UnmountSlot>();
    store_.unmounts.push_back(s.get());
    return s;
  });
  slot.handler = std::move(handler);
}

void Hooks::use_before_draw(MoveFunction<void(Rect, widgets::Buffer&)> handler) {
  auto& slot = next<detail::DrawSlot>([this] {
    auto s = std::make_unique<detail::DrawSlot>();
    store_.draws.push_back(s.get());
    return s;
  });
  // Both draw hooks use DrawSlot, so the type check in next cannot tell them apart; the after flag
  // catches a swap.
  if (slot.after) order_changed();
  slot.handler = std::move(handler);
}

void Hooks::use_after_draw(MoveFunction<void(Rect, widgets::Buffer&)> handler) {
  auto& slot = next<detail::DrawSlot>([this] {
    auto s = std::make_unique<detail::DrawSlot>();
    s->after = true;
    store_.draws.push_back(s.get());
    return s;
  });
  if (!slot.after) order_changed();
  slot.handler = std::move(handler);
}

void Hooks::order_changed() const {
  throw std::logic_error("the hooks of " + std::string(name_) + " were called in a different order than at its first render");
}

void Hooks::finish() const {
  // Extra calls already throw in next; this catches missing ones, such as two calls where the
  // first render made three slots.
  if (store_.rendered && index_ != store_.slots.size()) order_changed();
}

namespace detail {

void unmount_hooks(HookStore& store) {
  for (UnmountSlot* slot : store.unmounts) {
    if (!slot->handler) continue;
    // The local destroys the handler's captures before the next handler runs.
    auto handler = std::move(slot->handler);
    handler();
  }
  // The pointer lists go first, since their targets are freed with the slots.
  store.events.clear();
  store.draws.clear();
  store.unmounts.clear();
  while (!store.slots.empty()) store.slots.pop_back();
}

void dispatch_hooks(HookStore& store, const term::Event& event) {
  for (EventSlot* slot : store.events)
    if (slot->handler) slot->handler(event);
}

void run_draw_hooks(HookStore& store, bool after, Rect area, widgets::Buffer& buffer) {
  for (DrawSlot* slot : store.draws)
    if (slot->after == after && slot->handler) slot->handler(area, buffer);
}

}  // namespace detail

}  // namespace scrivly::ui
