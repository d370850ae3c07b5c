/*
 * Loads the chapters into the coroutine's own copy of the novel and moves that copy out only when
 * the load succeeded.
 */
#include "pages/read_novel/network_read_novel.h"

#include <utility>

namespace scrivly {

rt::Awaitable<AppResult<NetworkNovel>> NovelRoute<NetworkNovel>::open(State novel) {
  AppResult<Unit> loaded = co_await novel.load_chapters();
  if (!loaded) co_return err(std::move(loaded).error());
  co_return std::move(novel);
}

ui::Element ReadNetworkNovel(ui::Hooks& hooks) { return ReadNovel<NetworkNovel>(hooks); }

}  // namespace scrivly
