#pragma once
// The reading page of a local novel file: the route state is the file's path.

#include <string>

#include "novel/local_novel.h"
#include "pages/read_novel/read_novel.h"

namespace scrivly {

template <>
struct NovelRoute<LocalNovel> {
  using State = std::string;
  // The novel at `path`, its chapters found when no cache holds them.
  static rt::Awaitable<AppResult<LocalNovel>> open(State path);
  static std::string history_key(const LocalNovel& novel) { return novel.path.string(); }
};

ui::Element ReadLocalNovel(ui::Hooks& hooks);

}  // namespace scrivly
