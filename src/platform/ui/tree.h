#pragma once
// Tree: the mounted component tree, as the render loop (and the headless backend) drives it.
//
//   ui::Tree tree([] { return ui::component<App>({...}); }, app_strand);
//   rt::Waker waker;
//   tree.set_terminal_size({cols, rows});
//   tree.set_waker([waker] { waker.wake(); });   // any thread
//   loop:
//     tree.update();                       // clears the changed flag, then every update runs
//     tree.draw(buffer, buffer.area());    // the whole tree into the frame buffer
//     tree.cursor();                       // a component's cursor request for this frame
//     if (tree.exit_requested()) break;
//     wait for waker.wait() or a terminal event;
//     for each event but Ctrl+C, in arrival order:
//       if (tree.changed_pending()) draw a frame (update and draw) first;
//       tree.dispatch(event);
//
// Events that arrive together (one read of the terminal: a paste, key repeat, keys typed
// quickly) are still handled one at a time by what is on screen when each arrives: after a
// handler has written state, the next event waits for the frame that shows it, so a key
// pressed after the one that opened or closed a dialog goes to the dialog as it now stands.
//
// Threads: update, draw, dispatch and the destructor run on one task at a time, the tree's
// executor (component futures are spawned there too). State writes, router moves and exit
// requests may come from any thread; each marks the tree changed and calls the waker. The
// waker is called when the flag goes from clear to set; update() clears it, so a change made
// during an update (or later) asks for the next frame. A waker such as rt::Waker keeps a wake
// that comes before the wait.

#include <asio/any_io_executor.hpp>

#include <atomic>
#include <cstddef>

#include <memory>
#include <optional>

#include "platform/term/event.h"
#include "platform/ui/component.h"
#include "platform/ui/move_function.h"
#include "platform/widgets/buffer.h"

namespace scrivly::ui {

namespace detail {
struct TreeCore;
class Node;
}  // namespace detail

// True for the key that ends the render loop: "c" with exactly Control, pressed.
bool is_ctrl_c(const term::Event& event);

class Tree {
 public:
  // `make_root` gives the root element for each update (it is called once per update).
  Tree(MoveFunction<Element()> make_root, asio::any_io_executor executor);
  // Removes every component: clean-up handlers run (children first), futures are cancelled, and
  // the waker is removed (a call under way on another thread has returned). The cancelled
  // futures end on the executor at their next turn: its owner runs it until running_futures()
  // reads 0 before destroying it.
  ~Tree();
  Tree(const Tree&) = delete;
  Tree& operator=(const Tree&) = delete;

  // Clears the changed flag, then runs every mounted component's update with its current props
  // and hook state, which mounts, keeps or removes children. Clears the cursor request of the
  // previous frame. Throws std::runtime_error first when a component's future failed (see
  // hooks.h).
  void update();
  // Draws the tree into `buffer` over `area`; overlays (modals) are drawn last, above the rest.
  void draw(widgets::Buffer& buffer, Rect area);
  // Hands `event` to every live event handler in tree pre-order (see hooks.h). A resize event
  // also updates the terminal size. Ctrl+C (is_ctrl_c) is never handed to a component.
  void dispatch(const term::Event& event);

  // Clears the "changed" flag and tells whether it was set (a state written, a future done,
  // the router moved, an exit requested).
  bool take_changed();
  bool changed_pending() const;
  void set_waker(MoveFunction<void()> waker);
  // Marks the tree changed (as a state write would).
  void mark_changed();

  bool exit_requested() const;
  void request_exit();

  // Where a component asked for the terminal cursor in this frame; nullopt: hide it.
  std::optional<CursorPosition> cursor() const;

  void set_terminal_size(Size size);
  Size terminal_size() const;

  asio::any_io_executor executor() const;
  // The number of futures started by the tree's components that have not ended yet; shared, so
  // that it can be read after the tree is gone.
  std::shared_ptr<const std::atomic<std::size_t>> running_futures() const;

 private:
  std::unique_ptr<detail::TreeCore> core_;
  MoveFunction<Element()> make_root_;
  std::unique_ptr<detail::Node> root_;
};

}  // namespace scrivly::ui
