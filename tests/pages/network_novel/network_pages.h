#pragma once
// The network novel pages as the route table has them, and the reading page they open as a stub.

#include <vector>

#include "app_base/navigation/paths.h"
#include "pages/network_novel/book_detail.h"
#include "pages/network_novel/book_source_manager.h"
#include "pages/network_novel/select_books.h"
#include "support/app_shell_harness.h"

namespace scrivly::testing {

inline std::vector<ui::Route> network_pages() {
  return ui::routes(page_route<BookSourceManager>(paths::kBookSource), page_route<SelectBooks>(paths::kSelectBooks),
                    page_route<BookDetail>(paths::kBookDetail), stub_route(paths::kNetworkNovel));
}

}  // namespace scrivly::testing
