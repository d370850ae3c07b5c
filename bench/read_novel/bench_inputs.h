#pragma once
// The novels the reading benchmark opens, written into a temporary folder at run time.

#include <cstddef>
#include <filesystem>
#include <string>

#include "support/novel_text.h"  // bench_paragraph

namespace scrivly::bench {

// A first chapter of `first_lines` paragraphs, then `chapters - 1` short chapters.
void write_chapter_novel(const std::filesystem::path& file, std::size_t chapters, std::size_t first_lines);

// One chapter text of at least `bytes` bytes, without a heading, in UTF-8.
std::string single_chapter_text(std::size_t bytes);

// About `bytes` bytes in `chapters` chapters, in UTF-8 or (with `gbk`) GBK.
void write_large_novel(const std::filesystem::path& file, std::size_t bytes, std::size_t chapters, bool gbk);

}  // namespace scrivly::bench
