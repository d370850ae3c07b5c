/*
 * Runs the root node through update, draw and dispatch, with the state they share kept in one core
 * object. Update builds the root element and reconciles it with the mounted node; until the first
 * update there is no node, so draw returns at once and dispatch at most records a resize. Change
 * marks, exit requests and the waker go through the core's shared signal and exit flag.
 */
#include "platform/ui/tree.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <variant>

#include "platform/ui/tree_core.h"
#include "platform/ui/tree_executor.h"

namespace scrivly::ui {

Tree::Tree(MoveFunction<Element()> make_root, asio::any_io_executor executor)
    : core_(std::make_unique<detail::TreeCore>()), make_root_(std::move(make_root)) {
  core_->executor = std::make_shared<detail::TreeExecutor>(detail::TreeExecutor{std::move(executor)});
  core_->exit->signal = core_->signal;
}

Tree::~Tree() {
  // Components are unmounted while the core still exists, and before the waker is removed.
  if (root_) root_->unmount();
  core_->signal->set_waker(nullptr);
}

bool is_ctrl_c(const term::Event& event) {
  const term::KeyEvent* key = term::as_key(event);
  // The modifiers must equal Control exactly, so Ctrl+Alt+C is an ordinary event.
  return key && key->is_press() && key->is_char(U'c') && key->modifiers == term::KeyModifiers(term::KeyModifiers::CONTROL);
}

void Tree::update() {
  // Taking the failure empties it, so it is thrown once. The throw comes before the changed flag
  // is cleared, so a pending change is not lost.
  if (std::optional<std::string> failure = core_->failures->take()) throw std::runtime_error(*failure);
  core_->signal->take();
  core_->cursor.reset();
  core_->contexts.clear();
  Element element = make_root_();
  // A different type or key means another component: the old root is unmounted, with its state,
  // before the new one is made.
  if (!root_ || !root_->matches(element)) {
    if (root_) root_->unmount();
    root_ = std::make_unique<detail::Node>(element);
  }
  root_->update(*core_, element);
}

void Tree::draw(widgets::Buffer& buffer, Rect area) {
  if (!root_) return;
  core_->frame_area = area;
  core_->overlays.clear();
  root_->draw(*core_, buffer, area);
  // An overlay may ask for further overlays (a dialog inside a dialog); they go after it.
  for (std::size_t i = 0; i < core_->overlays.size(); ++i) {
    // The function is moved out and the list is indexed afresh each time, because an overlay added
    // while this one draws can reallocate the vector.
    auto draw = std::move(core_->overlays[i].draw);
    DrawContext ctx(*core_, *core_->overlays[i].node, buffer, area);
    draw(ctx);
  }
  core_->overlays.clear();
}

void Tree::dispatch(const term::Event& event) {
  if (is_ctrl_c(event)) return;
  // The size is stored first, so it is already current while the handlers run.
  if (const auto* resize = std::get_if<term::Resize>(&event)) core_->terminal_size = Size{resize->cols, resize->rows};
  if (root_) root_->dispatch(event);
}

bool Tree::take_changed() { return core_->signal->take(); }
bool Tree::changed_pending() const { return core_->signal->pending(); }
void Tree::set_waker(MoveFunction<void()> waker) { core_->signal->set_waker(std::move(waker)); }
void Tree::mark_changed() { core_->signal->notify(); }

bool Tree::exit_requested() const { return core_->exit->requested.load(); }
void Tree::request_exit() { ExitHandle(core_->exit).request(); }

std::optional<CursorPosition> Tree::cursor() const { return core_->cursor; }

void Tree::set_terminal_size(Size size) { core_->terminal_size = size; }
Size Tree::terminal_size() const { return core_->terminal_size; }

asio::any_io_executor Tree::executor() const { return core_->executor->executor; }

std::shared_ptr<const std::atomic<std::size_t>> Tree::running_futures() const { return core_->running_futures; }

}  // namespace scrivly::ui
