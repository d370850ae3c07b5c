#include "platform/ui/router_history.h"

#include <algorithm>
#include <cstddef>

namespace scrivly::ui {

RouterHistory::RouterHistory(std::string initial_path, RouteState initial_state, std::size_t limit)
    : limit_(std::max<std::size_t>(limit, 1)) {
  entries_.push_back(HistoryEntry{std::move(initial_path), std::move(initial_state), next_id_++});
}

void RouterHistory::push(std::string path, RouteState state) {
  // A full list loses its oldest entry, unless that entry is the current one: the entries after
  // the current one are dropped by this push anyway, which makes room without losing it.
  if (entries_.size() >= limit_ && index_ > 0) {
    entries_.erase(entries_.begin());
    --index_;
  }
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index_ + 1), entries_.end());
  entries_.push_back(HistoryEntry{std::move(path), std::move(state), next_id_++});
  index_ = entries_.size() - 1;
}

void RouterHistory::push_path(std::string path) {
  RouteState shared = current().state;
  push(std::move(path), std::move(shared));
}

bool RouterHistory::back() {
  if (index_ == 0) return false;
  --index_;
  return true;
}

bool RouterHistory::forward() {
  if (index_ + 1 >= entries_.size()) return false;
  ++index_;
  return true;
}

}  // namespace scrivly::ui
