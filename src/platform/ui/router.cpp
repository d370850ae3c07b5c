/*
 * Connects a shared navigation history to the component tree. RouterHandle reads and changes the
 * history under a mutex and notifies the change signal after a change. On update, the router
 * component resolves the current path to a chain of routes and mounts the first one's component;
 * each outlet finds that chain through context and mounts the route one level deeper.
 */
#include "platform/ui/router.h"

#include <string>

#include "platform/ui/component.h"

namespace scrivly::ui {

template <class F>
void RouterHandle::change(F&& f) {
  // The signal is copied under the lock but notified after its release, so whatever the
  // notification runs can take the mutex again without deadlock.
  std::shared_ptr<ChangeSignal> signal;
  {
    std::lock_guard lock(shared_->mutex);
    std::forward<F>(f)(shared_->history);
    signal = shared_->signal;
  }
  if (signal) signal->notify();
}

void RouterHandle::push(std::string path) {
  change([&](RouterHistory& h) { h.push_path(std::move(path)); });
}

void RouterHandle::push(std::string path, RouteState state) {
  change([&](RouterHistory& h) { h.push(std::move(path), std::move(state)); });
}

void RouterHandle::back() {
  change([](RouterHistory& h) { h.back(); });
}

void RouterHandle::forward() {
  change([](RouterHistory& h) { h.forward(); });
}

// Returns a copy made under the lock, so the caller's string is unaffected by later navigation.
std::string RouterHandle::current_path() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->history.current().path;
}

RouteState RouterHandle::current_state() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->history.current().state;
}

HistoryEntry RouterHandle::current_entry() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->history.current();
}

RouterHistory RouterHandle::history() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->history;
}

namespace {

// What an outlet needs: the routes matching the current path, root first, and its own depth.
struct OutletInfo {
  // Points at the router component's own vector, whose entries point into its `routes_`, so it is
  // valid only as long as both stay unchanged.
  const std::vector<Route*>* chain;
  std::size_t depth;
  std::uint64_t entry_id;
};

// Searches depth first and compares the full path at each route; parent and child paths are not
// joined. If "/" holds "/a" and that holds "/a/b", the path "/a/b" gives a chain of three. A
// failed branch removes itself, so an unknown path leaves the chain empty.
bool match_route(Route& route, const std::string& path, std::vector<Route*>& chain) {
  chain.push_back(&route);
  if (route.path == path) return true;
  for (Route& child : route.children)
    if (match_route(child, path, chain)) return true;
  chain.pop_back();
  return false;
}

class RouterComponent final : public StructComponent<RouterProps> {
 public:
  void update(RouterProps props, UpdateContext& ctx) override {
    // Runs on the first update only. Later updates may bring new routes, but the initial path,
    // state and history limit are then ignored and the history survives.
    if (!shared_) {
      shared_ = std::make_shared<detail::RouterShared>(
          RouterHistory(std::move(props.initial_path), std::move(props.initial_state), props.max_history),
          ctx.change_signal());
      handle_ = RouterHandle(shared_);
    }
    // Replacing the routes leaves the old `chain_` pointers stale, so the chain must be rebuilt
    // before anything reads it.
    routes_ = std::move(props.routes);
    // One copy supplies both path and id, so they belong to the same entry even if the history
    // changes meanwhile.
    HistoryEntry entry = handle_.current_entry();
    chain_.clear();
    match_route(routes_, entry.path, chain_);
    OutletInfo info{&chain_, 0, entry.id};
    std::vector<Element> children;
    if (!chain_.empty() && chain_.front()->component) children.push_back(chain_.front()->component());
    ctx.set_children_providing(std::move(children), handle_, info);
  }
  void draw(DrawContext& ctx) override { ctx.draw_children_over(ctx.area()); }
  // The routed page's own size request reaches the router's parent, as if the router were not
  // there.
  bool layout_from_child() const override { return true; }

 private:
  std::shared_ptr<detail::RouterShared> shared_;
  RouterHandle handle_;
  Route routes_;
  std::vector<Route*> chain_;
};

struct OutletProps {};

class OutletComponent final : public StructComponent<OutletProps> {
 public:
  void update(OutletProps, UpdateContext& ctx) override {
    const OutletInfo* info = ctx.find_context<OutletInfo>();
    std::vector<Element> children;
    // With no router above it, an outlet shows nothing, and any children it had are unmounted.
    if (!info) {
      ctx.set_children(std::move(children));
      return;
    }
    // The router provides depth 0, so the first outlet shows chain entry 1 and provides depth 1 to
    // an outlet nested in that page, which shows entry 2. Past the end of the chain nothing is
    // mounted.
    OutletInfo next{info->chain, info->depth + 1, info->entry_id};
    if (next.depth < info->chain->size()) {
      Route* route = (*info->chain)[next.depth];
      // Keyed by the history entry: every visit mounts the page afresh.
      if (route->component) children.push_back(route->component().with_key(info->entry_id));
    }
    ctx.set_children_providing(std::move(children), next);
  }
  void draw(DrawContext& ctx) override { ctx.draw_children_over(ctx.area()); }
  bool layout_from_child() const override { return true; }
};

}  // namespace

Element router(RouterProps props) { return element<RouterComponent>(std::move(props)); }

Element outlet() { return element<OutletComponent>(OutletProps{}); }

}  // namespace scrivly::ui
