#pragma once
// The router: a history of entries (path + route state), a nested route table and outlets.
//
//   router(RouterProps{
//       .routes = Route{"/", [] { return component<AppLayout>(); },
//                       routes(Route{"/home", [] { return component<Home>(); }},
//                              Route{"/book-detail", [] { return component<BookDetail>(); }})},
//       .initial_path = "/home",
//       .initial_state = RouteState::make(std::optional<Commands>{})})
//
// The router draws the component of the root route; a component that shows child routes
// places outlet() where the matching child goes. Child routes are written with their full
// path. A route matches the current path when its path equals it or one of its children
// matches. The page under an outlet is remounted for every new history entry (a new visit),
// while the components above it stay.
//
// Components reach the router through Hooks::use_router(): a copyable, thread-safe handle.
// Every operation marks the router changed and wakes the render loop, also back/forward when
// there is no entry to move to.

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/change_signal.h"
#include "platform/ui/element.h"
#include "platform/ui/move_function.h"
#include "platform/ui/route_state.h"
#include "platform/ui/router_history.h"

namespace scrivly::ui {

struct Route {
  std::string path;
  MoveFunction<Element()> component{};
  std::vector<Route> children{};
};

// Moves routes into a list (Route is move-only).
template <class... R>
std::vector<Route> routes(R&&... items) {
  std::vector<Route> out;
  out.reserve(sizeof...(items));
  (out.push_back(std::forward<R>(items)), ...);
  return out;
}

namespace detail {
struct RouterShared {
  RouterShared(RouterHistory h, std::shared_ptr<ChangeSignal> s) : history(std::move(h)), signal(std::move(s)) {}
  mutable std::mutex mutex;
  RouterHistory history;
  std::shared_ptr<ChangeSignal> signal;
};
}  // namespace detail

class RouterHandle {
 public:
  RouterHandle() = default;
  explicit RouterHandle(std::shared_ptr<detail::RouterShared> shared) : shared_(std::move(shared)) {}

  // A new entry with `path` that shares the current entry's route state.
  void push(std::string path);
  // A new entry with `path` and its own route state.
  void push(std::string path, RouteState state);
  template <class T>
  void push_with_state(std::string path, T state) {
    push(std::move(path), RouteState::make<T>(std::move(state)));
  }
  void back();
  void forward();

  std::string current_path() const;
  RouteState current_state() const;
  // The current entry's route state when it is a T, else null.
  template <class T>
  std::shared_ptr<const T> state() const {
    return current_state().get<T>();
  }
  HistoryEntry current_entry() const;
  // A copy of the whole history (for tests and diagnostics).
  RouterHistory history() const;

  friend bool operator==(const RouterHandle& a, const RouterHandle& b) { return a.shared_ == b.shared_; }

 private:
  template <class F>
  void change(F&& f);

  std::shared_ptr<detail::RouterShared> shared_;
};

struct RouterProps {
  Route routes{};
  std::string initial_path = "/";
  RouteState initial_state{};
  std::size_t max_history = RouterHistory::kDefaultLimit;
};

// The router element; its history is created when it mounts (later props change only the
// route table).
Element router(RouterProps props);
// Where the child route matching the current path is drawn.
Element outlet();

}  // namespace scrivly::ui
