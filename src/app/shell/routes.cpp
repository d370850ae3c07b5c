#include "app/shell/routes.h"

#include "app/home/home.h"
#include "app/layout/app_layout.h"
#include "app/navigation/paths.h"
#include "app/placeholders/placeholder_page.h"
#include "pages/network_novel/book_detail.h"
#include "pages/network_novel/book_source_manager.h"
#include "pages/network_novel/select_books.h"
#include "pages/select_history/select_history.h"
#include "pages/theme_setting/theme_setting.h"

namespace scrivly {

namespace {

ui::Route placeholder_route(const char* path, const char* name) {
  return ui::Route{path, [name] { return ui::component<PlaceholderPage>({.name = name}); }};
}

}  // namespace

ui::Route app_routes() {
  return ui::Route{paths::kRoot, [] { return ui::component<AppLayout>(); },
                   ui::routes(ui::Route{paths::kHome, [] { return ui::component<Home>(); }},
                              ui::Route{paths::kSelectHistory, [] { return ui::component<SelectHistory>(); }},
                              placeholder_route(paths::kSelectFile, "本地小说选择"),
                              placeholder_route(paths::kLocalNovel, "本地小说阅读"),
                              ui::Route{paths::kBookSource, [] { return ui::component<BookSourceManager>(); }},
                              ui::Route{paths::kSelectBooks, [] { return ui::component<SelectBooks>(); }},
                              ui::Route{paths::kBookDetail, [] { return ui::component<BookDetail>(); }},
                              placeholder_route(paths::kNetworkNovel, "网络小说阅读"),
                              ui::Route{paths::kThemeSetting, [] { return ui::component<ThemeSetting>(); }})};
}

}  // namespace scrivly
