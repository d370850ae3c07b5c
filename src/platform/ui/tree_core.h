#pragma once
// Internals shared by the tree, its nodes and the hooks. Not for components.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <optional>
#include <typeindex>
#include <vector>

#include "platform/ui/change_signal.h"
#include "platform/ui/component.h"
#include "platform/ui/exit_handle.h"

namespace scrivly::ui::detail {

struct TreeExecutor;  // tree_executor.h

struct ContextFrame {
  std::type_index type;
  const void* value;
};

struct Overlay {
  Node* node;
  MoveFunction<void(DrawContext&)> draw;
};

// The first failure of a component's future, kept until the next update reports it. Shared with
// the futures' completion handlers, which may outlive the tree.
class FutureFailures {
 public:
  void record(std::string message) {
    std::lock_guard lock(mutex_);
    if (!first_) first_ = std::move(message);
  }
  std::optional<std::string> take() {
    std::lock_guard lock(mutex_);
    return std::exchange(first_, std::nullopt);
  }

 private:
  std::mutex mutex_;
  std::optional<std::string> first_;
};

struct TreeCore {
  std::shared_ptr<FutureFailures> failures = std::make_shared<FutureFailures>();
  std::shared_ptr<ChangeSignal> signal = std::make_shared<ChangeSignal>();
  std::shared_ptr<ExitFlag> exit = std::make_shared<ExitFlag>();
  std::shared_ptr<std::atomic<std::size_t>> running_futures = std::make_shared<std::atomic<std::size_t>>(0);
  std::shared_ptr<TreeExecutor> executor;
  Size terminal_size;
  std::optional<CursorPosition> cursor;
  std::vector<ContextFrame> contexts;  // providers around the node being updated
  std::vector<Overlay> overlays;       // asked for during the current draw
  Rect frame_area;

  const void* find_context(std::type_index type) const {
    for (auto it = contexts.rbegin(); it != contexts.rend(); ++it)
      if (it->type == type) return it->value;
    return nullptr;
  }
};

class Node {
 public:
  explicit Node(Element& element);

  void update(TreeCore& core, Element& element);
  void draw(TreeCore& core, widgets::Buffer& buffer, Rect area);
  void dispatch(const term::Event& event);
  void unmount();

  bool matches(const Element& element) const { return element.type() == type_ && element.key() == key_; }
  Layout layout() const;

  // Reconciles and updates the children (see UpdateContext::set_children).
  void set_children(TreeCore& core, std::vector<Element> children);

  Rect last_area() const { return last_area_; }
  std::vector<std::unique_ptr<Node>>& children() { return children_; }
  bool children_live() const { return children_live_; }
  ComponentBase* component() { return component_.get(); }

 private:
  const TypeTag* type_;
  std::uint64_t key_;
  std::unique_ptr<ComponentBase> component_;  // null for an empty element
  std::vector<std::unique_ptr<Node>> children_;
  bool children_live_ = false;  // the children were updated in the latest update
  Rect last_area_;
};

}  // namespace scrivly::ui::detail
