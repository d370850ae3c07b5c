#pragma once
// The reading page of a network novel: the route state is the novel the detail page built.

#include <string>

#include "novel/network_novel.h"
#include "pages/read_novel/read_novel.h"
#include "platform/ui/element.h"
#include "platform/ui/hooks.h"

namespace scrivly {

template <>
struct NovelRoute<NetworkNovel> {
  using State = NetworkNovel;
  // A copy of the novel with its table of contents fetched.
  static rt::Awaitable<AppResult<NetworkNovel>> open(State novel);
  static std::string history_key(const NetworkNovel& novel) { return novel.book.book_url; }
};

ui::Element ReadNetworkNovel(ui::Hooks& hooks);

}  // namespace scrivly
