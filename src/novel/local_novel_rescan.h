#pragma once
// A local novel whose file changed after its cache was written (cut short, replaced, re-encoded):
// telling that the cached chapters no longer fit the file, and finding them again.

#include "error/app_error.h"
#include "novel/local_novel.h"

namespace scrivly {

// Whether the chapters and position the cache gave still fit the file: the chapters start in
// order inside it, the current chapter is one of them (0 when there are none), and its text
// decodes in the cached encoding.
bool cached_chapters_fit(const LocalNovel& novel);

// Finds the file's encoding and chapters again and rewrites the cache. The position stays where
// its chapter still exists; otherwise the novel moves to the top of the nearest, the last one.
// Io when the file cannot be read.
AppResult<Unit> rescan_keeping_position(LocalNovel& novel);

}  // namespace scrivly
