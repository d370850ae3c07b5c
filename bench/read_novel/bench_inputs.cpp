/*
 * Generates the benchmark texts from numbered paragraphs, so the same arguments give the same
 * text. Headings have the form 第N章, and files are written in binary mode to keep the bytes as
 * built.
 */
#include "read_novel/bench_inputs.h"

#include <fstream>
#include <vector>

namespace scrivly::bench {

void write_chapter_novel(const std::filesystem::path& file, std::size_t chapters, std::size_t first_lines) {
  std::ofstream out(file, std::ios::binary);
  out << "第1章 很长的一章\n";
  for (std::size_t i = 0; i < first_lines; ++i) out << bench_paragraph(i);
  for (std::size_t c = 2; c <= chapters; ++c) out << "第" << c << "章 风起云涌\n" << bench_paragraph(c);
}

std::string single_chapter_text(std::size_t bytes) {
  std::string text;
  text.reserve(bytes + 4096);
  for (std::size_t p = 0; text.size() < bytes; ++p) text += bench_paragraph(p);
  return text;
}

void write_large_novel(const std::filesystem::path& file, std::size_t bytes, std::size_t chapters, bool gbk) {
  std::ofstream out(file, std::ios::binary);
  // GBK takes two bytes where UTF-8 takes three for most of this text.
  const std::size_t per_chapter = bytes / chapters * (gbk ? 3 : 2) / 2;
  for (std::size_t c = 0; c < chapters; ++c) {
    std::string chapter = "第" + std::to_string(c + 1) + "章 远方的山\n";
    // Whole paragraphs are added until the target is reached, so chapters run slightly over it.
    // Starting at paragraph c makes neighbouring chapters begin differently.
    for (std::size_t p = 0; chapter.size() < per_chapter; ++p) chapter += bench_paragraph(c + p);
    if (gbk) chapter = to_gbk(chapter);
    out << chapter;
  }
}

}  // namespace scrivly::bench
