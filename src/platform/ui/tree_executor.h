#pragma once
// The executor a tree runs its components' futures on, apart from tree_core.h so that the hooks
// do not parse Asio.

#include <asio/any_io_executor.hpp>

namespace scrivly::ui::detail {

struct TreeExecutor {
  asio::any_io_executor executor;
};

}  // namespace scrivly::ui::detail
