#include "app/shell/routes.h"

#include "app/home/home.h"
#include "app/layout/app_layout.h"
#include "app/navigation/paths.h"
#include "app/placeholders/placeholder_page.h"
#include "pages/local_novel/select_file.h"
#include "pages/read_novel/local_read_novel.h"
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
                              ui::Route{paths::kSelectFile, [] { return ui::component<SelectFile>(); }},
                              ui::Route{paths::kLocalNovel, [] { return ui::component<ReadLocalNovel>(); }},
                              placeholder_route(paths::kBookSource, "书源管理"),
                              placeholder_route(paths::kSelectBooks, "书籍列表"),
                              placeholder_route(paths::kBookDetail, "书籍详情"),
                              placeholder_route(paths::kNetworkNovel, "网络小说阅读"),
                              ui::Route{paths::kThemeSetting, [] { return ui::component<ThemeSetting>(); }})};
}

}  // namespace scrivly
