/*
 * Opens the file first and then loads its chapters, stopping at the first failure, so the page
 * never gets a novel whose chapters failed to load.
 */
#include "pages/read_novel/local_read_novel.h"

#include <utility>

namespace scrivly {

rt::Awaitable<AppResult<LocalNovel>> NovelRoute<LocalNovel>::open(State path) {
  AppResult<LocalNovel> opened = co_await LocalNovel::from_path(std::move(path));
  if (!opened) co_return err(std::move(opened).error());
  LocalNovel novel = std::move(opened).value();
  AppResult<Unit> split = co_await novel.load_chapters();
  if (!split) co_return err(std::move(split).error());
  co_return novel;
}

ui::Element ReadLocalNovel(ui::Hooks& hooks) { return ReadNovel<LocalNovel>(hooks); }

}  // namespace scrivly
