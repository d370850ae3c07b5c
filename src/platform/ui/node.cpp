/*
 * Keeps a tree of mounted nodes in step with the elements that describe it, and leads each
 * component through update, draw, dispatch and unmount. Updates descend when a component calls
 * set_children, which compares old and new children by position. Drawing descends through
 * DrawContext, which collects the children's layouts, runs flex_layout and draws each child in its
 * rectangle. Contexts, overlays and the cursor position are shared through TreeCore.
 */
#include <algorithm>

#include "platform/ui/tree_core.h"

namespace scrivly::ui {

namespace detail {

// An empty element still gets a node, with a null component, so it holds its position among its
// siblings.
Node::Node(Element& element)
    : type_(element.type()), key_(element.key()), component_(element.empty() ? nullptr : element.body()->create()) {}

void Node::update(TreeCore& core, Element& element) {
  // Only set_children turns this back on. A component that does not call it during its update
  // keeps its children mounted, but they are neither drawn through DrawContext nor sent events.
  children_live_ = false;
  if (!component_) return;
  UpdateContext ctx(core, *this);
  component_->update_erased(*element.body(), ctx);
}

void Node::set_children(TreeCore& core, std::vector<Element> elements) {
  // Nodes are paired by index: with 5 old children and 3 new elements, the first 3 are candidates
  // for reuse and the last 2 are unmounted.
  const std::size_t keep = std::min(children_.size(), elements.size());
  // Removed children go first, so the clean-up of a replaced child runs before its successor
  // mounts.
  for (std::size_t i = elements.size(); i < children_.size(); ++i) children_[i]->unmount();
  children_.resize(keep);
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (i < keep && !children_[i]->matches(elements[i])) {
      children_[i]->unmount();
      children_[i] = std::make_unique<Node>(elements[i]);
    } else if (i >= keep) {
      children_.push_back(std::make_unique<Node>(elements[i]));
    }
    // Runs for reused and new nodes alike; a new node has only been constructed so far and builds
    // its own children here.
    children_[i]->update(core, elements[i]);
  }
  children_live_ = true;
}

void Node::draw(TreeCore& core, widgets::Buffer& buffer, Rect area) {
  last_area_ = area;
  if (!component_) return;
  component_->before_draw(area, buffer);
  DrawContext ctx(core, *this, buffer, area);
  component_->draw(ctx);
  component_->after_draw(area, buffer);
}

void Node::dispatch(const term::Event& event) {
  if (!component_) return;
  component_->dispatch(event);
  if (!children_live_) return;
  // The component has already seen the event, and nothing it does stops the event from reaching
  // its live children.
  for (auto& child : children_) child->dispatch(event);
}

void Node::unmount() {
  // Children are unmounted before their parent's component, so clean-up runs from the leaves
  // upwards.
  for (auto& child : children_) child->unmount();
  children_.clear();
  if (component_) component_->unmount();
}

Layout Node::layout() const {
  if (!component_) {
    Layout nothing;
    nothing.width = cells(0);
    nothing.height = cells(0);
    nothing.position = Position::Absolute;
    return nothing;
  }
  // The first child answers for the node, and the question may pass down several levels. With no
  // child yet, the default auto layout is used.
  if (component_->layout_from_child()) {
    if (children_.empty()) return Layout{};
    return children_.front()->layout();
  }
  return component_->layout();
}

}  // namespace detail

void UpdateContext::set_children(std::vector<Element> children) { node_.set_children(core_, std::move(children)); }

void UpdateContext::push_context(std::type_index type, const void* value) {
  // Only the pointer is stored, so the value must stay alive until its frame is popped.
  core_.contexts.push_back(detail::ContextFrame{type, value});
}

void UpdateContext::pop_contexts(std::size_t n) {
  for (std::size_t i = 0; i < n && !core_.contexts.empty(); ++i) core_.contexts.pop_back();
}

const void* UpdateContext::find_context(std::type_index type) const { return core_.find_context(type); }

std::shared_ptr<ChangeSignal> UpdateContext::change_signal() const { return core_.signal; }

Size UpdateContext::terminal_size() const { return core_.terminal_size; }

std::size_t DrawContext::child_count() const { return node_.children_live() ? node_.children().size() : 0; }

Layout DrawContext::child_layout(std::size_t index) const { return node_.children().at(index)->layout(); }

void DrawContext::draw_child(std::size_t index, Rect area) { draw_child_into(index, area, buffer_); }

void DrawContext::draw_child_into(std::size_t index, Rect area, widgets::Buffer& buffer) {
  // An index out of range, or a child that is not live, is skipped silently, whereas child_layout
  // throws on a bad index.
  if (index >= child_count()) return;
  node_.children()[index]->draw(core_, buffer, area);
}

void DrawContext::draw_children(const Layout& container, Rect area) {
  const std::size_t n = child_count();
  if (n == 0) return;
  std::vector<Layout> layouts;
  layouts.reserve(n);
  // All layouts are gathered before anything is drawn, since each child's place depends on its
  // siblings' sizes.
  for (std::size_t i = 0; i < n; ++i) layouts.push_back(child_layout(i));
  std::vector<Rect> rects = flex_layout(container, area, layouts);
  for (std::size_t i = 0; i < n; ++i) draw_child(i, rects[i]);
}

void DrawContext::draw_children_over(Rect area) {
  for (std::size_t i = 0; i < child_count(); ++i) draw_child(i, area);
}

// A later request replaces an earlier one.
void DrawContext::request_cursor(std::uint16_t x, std::uint16_t y) { core_.cursor = CursorPosition{x, y}; }

void DrawContext::draw_above(MoveFunction<void(DrawContext&)> draw) {
  // Nothing is drawn here; the callable is queued with the node whose children it will draw.
  core_.overlays.push_back(detail::Overlay{&node_, std::move(draw)});
}

}  // namespace scrivly::ui
