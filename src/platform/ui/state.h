#pragma once
// State<T>: a copyable, thread-safe handle of one state cell, made by Hooks::use_state.
// - Reads and writes take the cell's own lock only for the access itself; the change
//   notification (which wakes the render loop) runs after the lock is released.
// - set/write mark the tree changed; set_silent/write_silent store without notifying.
// - Once the owning component is unmounted, every write is ignored (a read still gives the
//   last value). A handle made by State<T>::detached() belongs to no tree: it stores writes and
//   notifies nobody.
// - Do not touch the same state from inside the function given to read/write (the lock is not
//   recursive).
// Handles compare equal when they name the same cell.

#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

#include "platform/ui/change_signal.h"

namespace scrivly::ui {

class Hooks;

namespace detail {

// Marks a cell as belonging to an unmounted component; implemented by every cell type.
struct StateCellBase {
  virtual ~StateCellBase() = default;
  virtual void kill() = 0;
};

template <class T>
struct StateCell final : StateCellBase {
  template <class... A>
  explicit StateCell(std::shared_ptr<ChangeSignal> s, A&&... args)
      : value(std::forward<A>(args)...), signal(std::move(s)) {}

  void kill() override {
    std::lock_guard lock(mutex);
    alive = false;
  }

  mutable std::mutex mutex;
  T value;
  bool alive = true;
  std::shared_ptr<ChangeSignal> signal;
};

}  // namespace detail

template <class T>
class State {
 public:
  // A null handle; only assignment, comparison and operator bool may be used on it.
  State() = default;

  // A cell that belongs to no component tree.
  static State detached(T initial) {
    return State(std::make_shared<detail::StateCell<T>>(nullptr, std::move(initial)));
  }

  explicit operator bool() const { return cell_ != nullptr; }

  // A copy of the value.
  T get() const {
    std::lock_guard lock(cell_->mutex);
    return cell_->value;
  }

  // f(const T&) under the lock; returns what f returns.
  template <class F>
  decltype(auto) read(F&& f) const {
    std::lock_guard lock(cell_->mutex);
    return std::forward<F>(f)(std::as_const(cell_->value));
  }

  // Replaces the value and marks the tree changed.
  void set(T value) { store(std::move(value), true); }
  // Replaces the value without marking the tree changed.
  void set_silent(T value) { store(std::move(value), false); }

  // f(T&) under the lock, then marks the tree changed. Returns true when the write happened
  // (false once the component is unmounted; f is then not called).
  template <class F>
  bool write(F&& f) {
    return modify(std::forward<F>(f), true);
  }
  template <class F>
  bool write_silent(F&& f) {
    return modify(std::forward<F>(f), false);
  }

  // Marks the tree changed without touching the value (a redraw request).
  void touch() { modify([](T&) {}, true); }

  // False once the owning component has been unmounted.
  bool alive() const {
    std::lock_guard lock(cell_->mutex);
    return cell_->alive;
  }

  friend bool operator==(const State& a, const State& b) { return a.cell_ == b.cell_; }

 private:
  friend class Hooks;
  explicit State(std::shared_ptr<detail::StateCell<T>> cell) : cell_(std::move(cell)) {}

  void store(T value, bool notify) {
    modify([&](T& v) { v = std::move(value); }, notify);
  }

  template <class F>
  bool modify(F&& f, bool notify) {
    std::shared_ptr<ChangeSignal> signal;
    {
      std::lock_guard lock(cell_->mutex);
      if (!cell_->alive) return false;
      std::forward<F>(f)(cell_->value);
      if (notify) signal = cell_->signal;
    }
    if (signal) signal->notify();
    return true;
  }

  std::shared_ptr<detail::StateCell<T>> cell_;
};

}  // namespace scrivly::ui
