#pragma once
// RouterHistory: the router's list of entries (a path and a route state) with a current index.
// - push inserts after the current entry, makes it current and drops every entry after it;
//   when the list is full the oldest entry is dropped first (the index keeps naming the same
//   entry), except when the oldest is the current entry: it stays, and the dropped forward
//   entries make the room.
// - back/forward move the index by one when an entry is there, else leave it.
// Every entry gets an id, unique within the history, so that two visits of one path differ.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/route_state.h"

namespace scrivly::ui {

struct HistoryEntry {
  std::string path;
  RouteState state;
  std::uint64_t id = 0;
};

class RouterHistory {
 public:
  static constexpr std::size_t kDefaultLimit = 10;

  RouterHistory(std::string initial_path, RouteState initial_state, std::size_t limit = kDefaultLimit);

  void push(std::string path, RouteState state);
  // A push whose entry shares the current entry's route state.
  void push_path(std::string path);
  // True when the index moved.
  bool back();
  bool forward();

  const HistoryEntry& current() const { return entries_[index_]; }
  const std::vector<HistoryEntry>& entries() const { return entries_; }
  std::size_t index() const { return index_; }
  std::size_t limit() const { return limit_; }

 private:
  std::vector<HistoryEntry> entries_;
  std::size_t index_ = 0;
  std::size_t limit_;
  std::uint64_t next_id_ = 1;
};

}  // namespace scrivly::ui
