// The reading page's costs, each beside its goal, in one run:
// - at 200x60, a key in the chapter list and a steady frame with 60 and with 20,000 chapters
//   (the same within 1.2x, each under 0.2 ms), and a key in the text (under 0.2 ms);
// - wrapping a 5 MB chapter at 80 columns (at most 40 ms);
// - a 200 MiB file without headings, in a process of its own: the time to its first page (at most
//   0.5 s), the longest wait between frames while it loads and while the rest is laid out, the
//   slowest key meanwhile, and the peak resident size (under 200 MB);
// - the first opening of a 100 MB novel, UTF-8 and GBK, beside `cat` of the same file (at most
//   3x), and its reopening through the cache in a fresh process (at most 0.1x cat plus the start
//   of a process that does nothing).
// The inputs are written into a temporary folder and removed at the end.
//   bench_read_novel [frames]   frames of each kind (2000 by default)

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "novel/reading/chapter_layout.h"
#include "novel/reading/content_lines.h"
#include "platform/ui/headless.h"
#include "read_novel/bench_children.h"
#include "read_novel/bench_inputs.h"
#include "read_novel/bench_shell.h"

namespace {

namespace fs = std::filesystem;
using namespace scrivly;
using namespace scrivly::bench;
using Clock = std::chrono::steady_clock;
using Kind = term::KeyCode::Kind;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The machine is shared: each figure is the best of several runs, which other work can only
// slow down. Frames: the mean of the fastest of forty batches.
template <class F>
double mean_microseconds(int frames, F&& frame) {
  double best = 1e18;
  constexpr int kBatches = 40;
  const int batch = std::max(frames / kBatches, 1);
  for (int b = 0; b < kBatches; ++b) {
    const auto start = Clock::now();
    for (int i = 0; i < batch; ++i) frame(b * batch + i);
    best = std::min(best, std::chrono::duration<double, std::micro>(Clock::now() - start).count() / batch);
  }
  return best;
}

const char* verdict(bool met) { return met ? "met" : "MISSED"; }

struct FrameCosts {
  double list_key = 0;
  double list_steady = 0;
  double text_key = 0;
  double text_steady = 0;
  double page_key = 0;
};

// The words that begin the first paragraph of every chapter novel.
std::string first_words() { return bench_paragraph(0).substr(6, 15); }

FrameCosts measure_frames(const fs::path& novel, int frames) {
  FrameCosts costs;
  ui::HeadlessTerminal term([path = novel.string()] { return ui::component<Shell>({.path = path}); }, 200, 60);
  if (!term.run_until([&] { return term.text().find(first_words()) != std::string::npos; }, std::chrono::seconds(30))) {
    std::fprintf(stderr, "%s did not load\n", novel.c_str());
    std::exit(1);
  }
  term.run_for(std::chrono::milliseconds(300));  // the rest of the text laid out
  costs.list_key = mean_microseconds(frames, [&](int i) { term.press_char(i % 2 ? U'k' : U'j'); });
  costs.list_steady = mean_microseconds(frames, [&](int) { term.draw(); });
  term.press(term::KeyCode::Named(Kind::Tab));
  term.run_for(std::chrono::milliseconds(300));
  costs.text_key = mean_microseconds(frames, [&](int i) { term.press_char(i % 2 ? U'k' : U'j'); });
  costs.text_steady = mean_microseconds(frames, [&](int) { term.draw(); });
  costs.page_key = mean_microseconds(frames, [&](int i) {
    term.press(term::KeyCode::Named(i % 50 == 49 ? Kind::Home : Kind::PageDown));
  });
  return costs;
}

void bench_frames(const fs::path& folder, int frames) {
  const fs::path few = folder / "60章.txt";
  const fs::path many = folder / "20000章.txt";
  write_chapter_novel(few, 60, 4000);
  write_chapter_novel(many, 20000, 4000);
  const FrameCosts a = measure_frames(few, frames);
  const FrameCosts b = measure_frames(many, frames);
  std::printf("frames at 200x60 (first chapter %.1f MB)   60 chapters  20,000 chapters  ratio  goal\n",
              static_cast<double>(fs::file_size(few)) / 1e6);
  const auto row = [](const char* what, double x, double y, bool compare) {
    const double ratio = y / x;
    const bool met = y < 200 && x < 200 && (!compare || ratio <= 1.2);
    std::printf("  %-34s %8.1f us  %11.1f us  %5.2fx  %s %s\n", what, x, y, ratio,
                compare ? "<=1.2x, <200 us:" : "<200 us:", verdict(met));
  };
  row("a key in the chapter list", a.list_key, b.list_key, true);
  row("steady frame, chapter list shown", a.list_steady, b.list_steady, true);
  row("a key in the text (j or k)", a.text_key, b.text_key, false);
  row("steady frame, text alone", a.text_steady, b.text_steady, true);
  row("PageDown or Home in the text", a.page_key, b.page_key, false);
}

void bench_wrap() {
  const std::string chapter = single_chapter_text(std::size_t{5} << 20);
  Clock::time_point start = Clock::now();
  const std::vector<text::LineRange> lines = wrap_content(chapter, 80);
  const double whole = ms_since(start);
  start = Clock::now();
  ChapterLayout layout(std::make_shared<const std::string>(chapter), 80);
  while (layout.wrap_next(256 * 1024)) {
  }
  const double blocks = ms_since(start);
  std::printf("wrapping 5 MiB at 80 columns: %.1f ms whole, %.1f ms in blocks as the page does (%zu lines); "
              "goal <=40 ms: %s\n", whole, blocks, lines.size(), verdict(std::max(whole, blocks) <= 40));
}

void bench_single_chapter(const fs::path& folder) {
  const fs::path file = folder / "无章节.txt";
  const std::string last = "全书完，后会有期";
  {
    std::ofstream out(file, std::ios::binary);
    out << single_chapter_text(std::size_t{200} << 20) << last << "\n";
  }
  ChildResult run;
  double first_page = 1e18;
  double peak = 0;
  for (int i = 0; i < 3; ++i) {
    run = run_self({"--first-page", file.string(), first_words(), last});
    first_page = std::min(first_page, run.ok ? child_figure(run.output, "first_page_ms") : 1e9);
    peak = std::max(peak, child_figure(run.output, "peak_mib"));
  }
  std::printf("a %.0f MiB file without headings, in a fresh process (best first page of 3, the other figures of the last)%s:\n",
              static_cast<double>(fs::file_size(file)) / 1048576.0, run.ok ? "" : " (FAILED)");
  std::printf("  first page                        %8.1f ms   goal <=500 ms: %s\n", first_page,
              verdict(run.ok && first_page <= 500));
  std::printf("  longest wait between frames, loading %5.1f ms   (the spinner turns every 150 ms)\n",
              child_figure(run.output, "loading_gap_ms"));
  std::printf("  slowest key while laid out        %8.2f ms   (Tab, then PageDown and Down)\n",
              child_figure(run.output, "slowest_key_ms"));
  const std::size_t bar = run.output.find("bar_while_laying_out ");
  if (bar != std::string::npos) {
    std::printf("  bar meanwhile: %s\n", run.output.substr(bar + 21, run.output.find('\n', bar) - bar - 21).c_str());
  }
  std::printf("  laid out whole after Tab          %8.1f ms   longest wait between frames meanwhile %.1f ms\n",
              child_figure(run.output, "laid_out_ms"), child_figure(run.output, "laying_out_gap_ms"));
  std::printf("  peak resident size (VmHWM)        %8.1f MiB  goal <200 MB: %s\n", peak,
              verdict(run.ok && peak * 1.048576 < 200));
  fs::remove(file);
}

template <class F>
double best_of(int runs, F&& run) {
  double best = 1e18;
  for (int i = 0; i < runs; ++i) best = std::min(best, run());
  return best;
}

void bench_opening(const fs::path& folder, bool gbk) {
  const fs::path file = folder / (gbk ? "gbk.txt" : "utf8.txt");
  write_large_novel(file, std::size_t{100} << 20, 5000, gbk);
  run_program("/bin/cat", {file.string()}, true);  // the file in the page cache
  const double cat = best_of(5, [&] { return run_program("/bin/cat", {file.string()}, true).wall_ms; });
  const double start = best_of(5, [] { return run_self({"--noop"}).wall_ms; });
  std::error_code ignored;
  const fs::path caches = fs::path(std::getenv("HOME")) / ".novel" / "local";
  double first_inside = 1e18;
  const double first = best_of(3, [&] {
    fs::remove_all(caches, ignored);
    const ChildResult run = run_self({"--open", file.string()});
    first_inside = std::min(first_inside, run.ok ? child_figure(run.output, "open_ms") : 1e9);
    return run.ok ? run.wall_ms : 1e9;
  });
  double again_inside = 1e18;
  const double again = best_of(5, [&] {
    const ChildResult run = run_self({"--reopen", file.string()});
    again_inside = std::min(again_inside, run.ok ? child_figure(run.output, "open_ms") : 1e9);
    return run.ok ? run.wall_ms : 1e9;
  });
  std::printf("a %.1f MB %s novel of 5,000 chapters: cat %.1f ms, a process that does nothing %.1f ms\n",
              static_cast<double>(fs::file_size(file)) / 1e6, gbk ? "GBK" : "UTF-8", cat, start);
  // The first opening's process also writes the cache, after the work timed inside it.
  std::printf("  first open  %7.1f ms inside = %.2fx cat   goal <=3x: %s   (whole process %.1f ms)\n", first_inside,
              first_inside / cat, verdict(first_inside <= 3 * cat), first);
  std::printf("  reopen      %7.1f ms (%.2f ms inside)  = %.2fx cat + start %+.1f ms   goal <=0.1x cat + start: %s\n",
              again, again_inside, (again - start) / cat, again - start, verdict(again <= 0.1 * cat + start));
  fs::remove(file);
}

}  // namespace

int main(int argc, char** argv) {
  if (const int status = run_child_mode(argc, argv); status >= 0) return status;
  const int frames = argc > 1 ? std::atoi(argv[1]) : 2000;
  std::string pattern = (fs::temp_directory_path() / "scrivly-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return 1;
  const fs::path home = pattern;
  setenv("HOME", home.c_str(), 1);
  bench_frames(home, frames);
  bench_wrap();
  bench_single_chapter(home);
  bench_opening(home, false);
  bench_opening(home, true);
  fs::remove_all(home);
  return 0;
}
