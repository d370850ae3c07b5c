// Opens a generated 100 MB novel (UTF-8, then GBK; about 5,000 chapters) for the first time
// (encoding detection and chapter split) and a second time (through its cache), each in a child
// process of its own, beside `cat file > /dev/null` timed in the same run; reads one chapter from
// the middle; opens a 100 MB file that is one line (its memory stays bounded); wraps a 5 MB
// chapter at 80 columns.
//   bench_local_novel [megabytes]

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "novel/local_novel.h"
#include "novel/reading/content_lines.h"
#include "support/child_process.h"
#include "support/novel_text.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using scrivly::LocalNovel;

constexpr std::size_t kChapters = 5000;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A novel of about `target` bytes once encoded by `encode`.
template <class Encode>
std::string generate(std::size_t target, Encode encode) {
  const std::size_t per_chapter = target / kChapters;
  std::string text = encode("书名：远方\n作者：某人\n\n");
  text.reserve(target + (1 << 20));
  for (std::size_t c = 0; c < kChapters; ++c) {
    text += encode("第" + std::to_string(c + 1) + "章 远方的山\n");
    const std::size_t end = text.size() + per_chapter;
    for (std::size_t p = 0; text.size() < end; ++p) text += encode(scrivly::bench::bench_paragraph(c + p));
  }
  return text;
}

std::string as_is(const std::string& utf8) { return utf8; }

double time_cat(const fs::path& file) {
  const std::string command = "cat '" + file.string() + "' > /dev/null";
  if (std::system(command.c_str()) != 0) return 0;  // warms the page cache
  const Clock::time_point start = Clock::now();
  if (std::system(command.c_str()) != 0) return 0;
  return ms_since(start);
}

// Opens (and splits, when the cache gave no chapters) in a child; prints the time.
void open_in_child(const fs::path& file, const char* what, double cat_ms) {
  const scrivly::bench::ChildRun run = scrivly::bench::run_in_child([&] {
    const Clock::time_point start = Clock::now();
    scrivly::AppResult<LocalNovel> novel = LocalNovel::open(file);
    if (!novel || (!novel->chapters && !novel->split_chapters().ok())) _exit(1);
    const double ms = ms_since(start);
    std::printf("  %-28s %8.1f ms  (%.2fx cat)  %zu chapters\n", what, ms, ms / cat_ms, novel->chapters->size());
    if (!novel->to_history_item().ok()) _exit(1);  // writes the cache for the second opening
  });
  std::printf("  %-28s %8.1f MB peak%s\n", "", run.peak_mb, run.ok ? "" : "  (FAILED)");
}

void bench_file(const fs::path& file, const char* name) {
  const double cat_ms = time_cat(file);
  std::printf("%s: %.1f MB, cat > /dev/null %.1f ms\n", name, fs::file_size(file) / 1048576.0, cat_ms);
  std::error_code ignored;
  fs::remove_all(fs::path(std::getenv("HOME")) / ".novel" / "local", ignored);
  open_in_child(file, "first open (detect + split)", cat_ms);
  open_in_child(file, "second open (cache)", cat_ms);

  (void)LocalNovel::open(file);  // first use of the cache code in this process
  const Clock::time_point open_start = Clock::now();
  scrivly::AppResult<LocalNovel> novel = LocalNovel::open(file);
  const double open_ms = ms_since(open_start);
  std::printf("  %-28s %8.3f ms  (%.2fx cat)\n", "second open, in a warm process", open_ms, open_ms / cat_ms);
  if (!novel || !novel->set_chapter(kChapters / 2).ok()) return;
  const Clock::time_point start = Clock::now();
  scrivly::AppResult<std::string> text = novel->read_current_chapter();
  std::printf("  %-28s %8.3f ms  (%zu bytes)\n", "read the middle chapter", ms_since(start), text ? text->size() : 0);
}

void bench_wrap() {
  std::string chapter = "第一章 很长的一章\n";
  for (std::size_t p = 0; chapter.size() < (std::size_t{5} << 20); ++p) chapter += scrivly::bench::bench_paragraph(p);
  const Clock::time_point start = Clock::now();
  const std::vector<scrivly::text::LineRange> lines = scrivly::wrap_content(chapter, 80);
  std::printf("wrap a %.1f MB chapter at 80 columns: %.1f ms, %zu lines (goal: well under 100 ms)\n",
              chapter.size() / 1048576.0, ms_since(start), lines.size());
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100;
  char pattern[] = "/tmp/scrivly-bench-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const fs::path dir = pattern;
  setenv("HOME", pattern, 1);
  std::printf("goals: first open within 3x cat, second within 0.1x cat, peak memory below 64 MB\n");
  // Written first, so that the measured children inherit no large memory.
  std::ofstream(dir / "utf8.txt", std::ios::binary) << generate(megabytes << 20, as_is);
  std::ofstream(dir / "gbk.txt", std::ios::binary) << generate(megabytes << 20, scrivly::bench::to_gbk);
  {
    std::string one_line;
    for (std::size_t p = 0; one_line.size() < (megabytes << 20); ++p) one_line += scrivly::bench::bench_paragraph(p);
    std::erase(one_line, '\n');
    std::ofstream(dir / "one_line.txt", std::ios::binary) << one_line;
  }
  bench_file(dir / "utf8.txt", "UTF-8");
  bench_file(dir / "gbk.txt", "GBK");
  std::printf("one line of %.1f MB without a heading:\n",
              fs::file_size(dir / "one_line.txt") / 1048576.0);
  open_in_child(dir / "one_line.txt", "first open (detect + split)", time_cat(dir / "one_line.txt"));
  bench_wrap();
  fs::remove_all(dir);
  return 0;
}
