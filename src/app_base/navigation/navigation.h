#pragma once
// The shared moves between pages that carry a route state of their own. A plain
// RouterHandle::push(path) keeps the current entry's route state instead.

#include <string>

#include "app_base/navigation/book_detail_state.h"
#include "platform/ui/router.h"

namespace scrivly {

// A push of `path` with `text` as its route state: the folder of "/select-file" or the novel
// file of "/local-novel".
void navigate_with_path(ui::RouterHandle router, std::string path, std::string text);

// A push of "/book-detail" with `state` as its route state.
void navigate_to_book_detail(ui::RouterHandle router, BookDetailState state);

}  // namespace scrivly
