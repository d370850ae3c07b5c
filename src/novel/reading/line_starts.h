#pragma once
// The first byte of each wrapped line of a text, four bytes a line while the text is under
// 4 GiB (eight beyond).

#include <cstddef>
#include <cstdint>
#include <limits>
#include <variant>
#include <vector>

namespace scrivly {

class LineStarts {
 public:
  explicit LineStarts(std::size_t text_size) {
    if (text_size > std::numeric_limits<std::uint32_t>::max()) starts_ = std::vector<std::uint64_t>{};
  }
  void push_back(std::size_t start) {
    std::visit([&](auto& v) { v.push_back(static_cast<typename std::decay_t<decltype(v)>::value_type>(start)); }, starts_);
  }
  std::size_t operator[](std::size_t i) const {
    return std::visit([&](const auto& v) { return static_cast<std::size_t>(v[i]); }, starts_);
  }
  std::size_t size() const {
    return std::visit([](const auto& v) { return v.size(); }, starts_);
  }

 private:
  std::variant<std::vector<std::uint32_t>, std::vector<std::uint64_t>> starts_;
};

}  // namespace scrivly
