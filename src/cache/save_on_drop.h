#pragma once
// SaveOnDrop: whether a value writes its state file when it is dropped or replaced. The mark
// moves with the value (the moved-from side is left unmarked) and is never copied, so of one
// loaded state exactly one value writes the file.

#include <utility>

namespace scrivly {

class SaveOnDrop {
 public:
  // Unmarked: the value never writes itself.
  SaveOnDrop() = default;
  static SaveOnDrop marked() {
    SaveOnDrop mark;
    mark.marked_ = true;
    return mark;
  }

  SaveOnDrop(SaveOnDrop&& other) noexcept : marked_(std::exchange(other.marked_, false)) {}
  SaveOnDrop& operator=(SaveOnDrop&& other) noexcept {
    marked_ = std::exchange(other.marked_, false);
    return *this;
  }
  SaveOnDrop(const SaveOnDrop&) = delete;
  SaveOnDrop& operator=(const SaveOnDrop&) = delete;

  explicit operator bool() const { return marked_; }
  // Whether it was marked; unmarked afterwards.
  bool take() { return std::exchange(marked_, false); }

 private:
  bool marked_ = false;
};

}  // namespace scrivly
