#pragma once
// Rows of a buffer as text, for comparing drawings with expected pictures.

#include <string>
#include <vector>

#include "platform/widgets/buffer.h"

namespace scrivly::widgets {

inline std::vector<std::string> rows_of(const Buffer& b) {
  std::vector<std::string> out;
  for (std::uint16_t y = b.area().top(); y < b.area().bottom(); ++y) out.push_back(b.row_text(y));
  return out;
}

using Rows = std::vector<std::string>;

}  // namespace scrivly::widgets
