/*
 * Maps the path constants to factories for the page components, nesting nine pages as child routes
 * of the root route, whose own component is the layout.
 */
#include "app/shell/routes.h"

#include "app/home/home.h"
#include "app/layout/app_layout.h"
#include "app_base/navigation/paths.h"
#include "pages/local_novel/select_file.h"
#include "pages/network_novel/book_detail.h"
#include "pages/network_novel/book_source_manager.h"
#include "pages/network_novel/select_books.h"
#include "pages/read_novel/local_read_novel.h"
#include "pages/read_novel/network_read_novel.h"
#include "pages/select_history/select_history.h"
#include "pages/theme_setting/theme_setting.h"

namespace scrivly {

ui::Route app_routes() {
  // A factory captures nothing and makes its component only when it is called, so building the
  // table creates no page. Child paths are written in full, "/home" rather than "home". A new page
  // needs a constant in paths.h as well as an entry here.
  return ui::Route{paths::kRoot, [] { return ui::component<AppLayout>(); },
                   ui::routes(ui::Route{paths::kHome, [] { return ui::component<Home>(); }},
                              ui::Route{paths::kSelectHistory, [] { return ui::component<SelectHistory>(); }},
                              ui::Route{paths::kSelectFile, [] { return ui::component<SelectFile>(); }},
                              ui::Route{paths::kLocalNovel, [] { return ui::component<ReadLocalNovel>(); }},
                              ui::Route{paths::kBookSource, [] { return ui::component<BookSourceManager>(); }},
                              ui::Route{paths::kSelectBooks, [] { return ui::component<SelectBooks>(); }},
                              ui::Route{paths::kBookDetail, [] { return ui::component<BookDetail>(); }},
                              ui::Route{paths::kNetworkNovel, [] { return ui::component<ReadNetworkNovel>(); }},
                              ui::Route{paths::kThemeSetting, [] { return ui::component<ThemeSetting>(); }})};
}

}  // namespace scrivly
