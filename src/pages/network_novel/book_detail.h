#pragma once
// BookDetail: the details of one network book (the route state says where it comes from). It
// builds the NetworkNovel, fetches the book's own page, shows its fields, and on Enter, Right or
// l opens the reading page with a copy of the novel.

#include <memory>
#include <optional>

#include "app_base/navigation/book_detail_state.h"
#include "app_base/states/app_states.h"
#include "novel/network_novel.h"
#include "platform/ui/element.h"
#include "platform/ui/hooks.h"
#include "platform/widgets/text.h"
#include "ruvesta/book/book_info.h"
#include "theme/theme_config.h"

namespace scrivly {

// The nine lines of the detail paragraph (labels and values; empty values while `info` is
// absent) and the two of the intro paragraph.
widgets::Text book_detail_lines(const std::optional<ruvesta::BookInfo>& info, const ThemeConfig& theme);
widgets::Text book_intro_lines(const std::optional<ruvesta::BookInfo>& info, const ThemeConfig& theme);

// Builds the novel of `state` and fills its details from the book's page, also into `info`.
rt::Awaitable<AppResult<NetworkNovel>> load_book_detail(std::shared_ptr<const BookDetailState> state,
                                                        BookSourceCacheState cache,
                                                        ui::State<std::optional<ruvesta::BookInfo>> info);

ui::Element BookDetail(ui::Hooks& hooks);

}  // namespace scrivly
