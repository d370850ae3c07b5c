/*
 * Pushes a path with a value moved in as its route state, a std::string or a BookDetailState.
 */
#include "app_base/navigation/navigation.h"

#include <utility>

#include "app_base/navigation/paths.h"

namespace scrivly {

void navigate_with_path(ui::RouterHandle router, std::string path, std::string text) {
  router.push_with_state(std::move(path), std::move(text));
}

void navigate_to_book_detail(ui::RouterHandle router, BookDetailState state) {
  router.push_with_state(paths::kBookDetail, std::move(state));
}

}  // namespace scrivly
