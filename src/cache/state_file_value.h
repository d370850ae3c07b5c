#pragma once
// StateFileValue: the contents of one state file (a plain record) as a move-only value that
// writes the file when it is dropped or replaced, ignoring a failure. Only the value a loader
// gives (`loaded`) writes; a default-constructed value, a moved-from value and a
// clone_for_display() copy never do, so of one loaded state exactly one value writes the file.
//
//   class History final : public StateFileValue<History, HistoryRecord, &save_history> {};
//
// The contents' fields are the value's own (history.histories); `Save` writes the contents.

#include <utility>

#include "cache/save_on_drop.h"
#include "error/app_error.h"

namespace scrivly {

template <class Self, class Contents, AppResult<Unit> (*Save)(const Contents&)>
class StateFileValue : public Contents {
 public:
  // The contents in a value that writes itself.
  static Self loaded(Contents contents) {
    Self value;
    value.contents() = std::move(contents);
    value.save_on_drop_ = SaveOnDrop::marked();
    return value;
  }

  // The same contents in a value that never writes itself.
  Self clone_for_display() const {
    Self copy;
    copy.contents() = contents();
    return copy;
  }
  bool saves_on_drop() const { return static_cast<bool>(save_on_drop_); }
  // For a value that writes itself: writes the file now instead of when dropped (it no longer
  // writes then) and returns the failure. Any other value writes nothing.
  AppResult<Unit> save_now() {
    if (!save_on_drop_.take()) return Unit{};
    return Save(contents());
  }

  // Compares the contents only.
  friend bool operator==(const StateFileValue& a, const StateFileValue& b) { return a.contents() == b.contents(); }

  // Never writes itself.
  StateFileValue() = default;
  StateFileValue(StateFileValue&&) noexcept = default;
  // The replaced value writes itself first (when it is one that does); `other` is left empty.
  StateFileValue& operator=(StateFileValue&& other) {
    if (this == &other) return *this;
    save_if_marked();
    contents() = std::exchange(other.contents(), Contents{});
    save_on_drop_ = std::move(other.save_on_drop_);
    return *this;
  }
  ~StateFileValue() { save_if_marked(); }

 private:
  Contents& contents() { return *this; }
  const Contents& contents() const { return *this; }
  void save_if_marked() const {
    if (save_on_drop_) (void)Save(contents());
  }

  SaveOnDrop save_on_drop_;
};

}  // namespace scrivly
