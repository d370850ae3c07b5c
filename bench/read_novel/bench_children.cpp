/*
 * Runs measured work in separate processes and hands the figures back as text. The parent side
 * starts a program, collects its standard output through a pipe and times it from fork to exit;
 * the child side recognises a mode argument, does the work and prints lines of a key, a space and
 * a value. Those keys are the contract between the two sides: a figure renamed where it is printed
 * is no longer found by the lookup, which then gives -1.
 */
#include "read_novel/bench_children.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "novel/local_novel.h"
#include "novel/reading/content_lines.h"
#include "platform/ui/headless.h"
#include "read_novel/bench_shell.h"

namespace scrivly::bench {

namespace {

using Clock = std::chrono::steady_clock;
using Kind = term::KeyCode::Kind;

double ms_between(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// VmHWM from /proc/self/status, in MiB.
double peak_resident_mib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The kernel gives this figure in kB, so 153600 becomes 150 MiB; strtod skips the blanks after
    // the label and stops at the unit.
    if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
  }
  return -1;
}

// Opens as the reading page does; the first opening then writes the cache, as leaving the page
// would.
int open_novel(const char* file, bool save) {
  const Clock::time_point start = Clock::now();
  AppResult<LocalNovel> novel = LocalNovel::open(file);
  // Chapters are split here only if opening did not already supply them.
  if (!novel || (!novel->chapters && !novel->split_chapters().ok())) return 1;
  AppResult<std::string> text = novel->read_current_chapter();
  if (!text) return 1;
  const std::string shown = chapter_display_text(std::move(text).value());
  std::printf("open_ms %.3f\nchapters %zu\nchapter_bytes %zu\n", ms_between(start, Clock::now()),
              novel->chapters->size(), shown.size());
  // Saving comes after the figures are printed, so open_ms leaves it out, though the parent's wall
  // time includes it. A failed save gives status 1.
  return !save || novel->to_history_item().ok() ? 0 : 1;
}

// Runs the terminal until `text` shows; the longest wait between two frames on the way.
struct Wait {
  bool shown = false;
  double longest_gap_ms = 0;
  double longest_gap_end_ms = 0;  // when it ended, since `since`
};
// The condition runs between frames, so the time between two calls is a gap. Calls at 5, 20 and
// 170 ms after `since` give a longest gap of 150 ms that ended at 170. On a timeout `shown` stays
// false.
Wait wait_for(ui::HeadlessTerminal& term, const std::string& text, Clock::time_point since) {
  Wait wait;
  Clock::time_point last = since;
  wait.shown = term.run_until(
      [&] {
        const Clock::time_point now = Clock::now();
        if (ms_between(last, now) > wait.longest_gap_ms) {
          wait.longest_gap_ms = ms_between(last, now);
          wait.longest_gap_end_ms = ms_between(since, now);
        }
        last = now;
        return term.text().find(text) != std::string::npos;
      },
      std::chrono::minutes(2));
  return wait;
}

int first_page(const char* file, const char* first_words, const char* last_words) {
  const Clock::time_point start = Clock::now();
  ui::HeadlessTerminal term([path = std::string(file)] { return ui::component<Shell>({.path = path}); }, 200, 60);
  // Gaps count from here, after the terminal is built, while first_page_ms counts from `start` and
  // so includes building it.
  const Wait opened = wait_for(term, first_words, Clock::now());  // the first frame is drawn
  if (!opened.shown) return 1;
  std::printf("first_page_ms %.1f\nloading_gap_ms %.1f\nloading_gap_end_ms %.1f\n", ms_between(start, Clock::now()),
              opened.longest_gap_ms, opened.longest_gap_end_ms);
  // Reading mode lays the text out again at the full width: keys while the rest is laid out.
  const Clock::time_point tab = Clock::now();
  term.press(term::KeyCode::Named(Kind::Tab));
  // The Tab press is the first candidate for the slowest key; 50 PageDown and 50 Down presses
  // follow in turn.
  double slowest_key = ms_between(tab, Clock::now());
  for (int i = 0; i < 100; ++i) {
    const Clock::time_point key = Clock::now();
    term.press(term::KeyCode::Named(i % 2 ? Kind::Down : Kind::PageDown));
    slowest_key = std::max(slowest_key, ms_between(key, Clock::now()));
  }
  const std::vector<std::string> rows = term.lines();
  // The bar is read from the second row from the bottom.
  std::printf("slowest_key_ms %.2f\nbar_while_laying_out %s\n", slowest_key, rows[rows.size() - 2].c_str());
  // Taken before End is pressed, so the time spent handling that key counts in the first gap.
  const Clock::time_point end = Clock::now();
  term.press(term::KeyCode::Named(Kind::End));
  const Wait finished = wait_for(term, last_words, end);
  if (!finished.shown) return 1;
  std::printf("laid_out_ms %.1f\nlaying_out_gap_ms %.1f\npeak_mib %.1f\n", ms_between(tab, Clock::now()),
              finished.longest_gap_ms, peak_resident_mib());
  return 0;
}

}  // namespace

// A mode with the wrong number of arguments also gives -1, so the caller goes on as if no mode
// were named. Child statuses are 0 or 1 and can't be mistaken for it.
int run_child_mode(int argc, char** argv) {
  if (argc < 2) return -1;
  const std::string mode = argv[1];
  if (mode == "--noop") return 0;
  if (mode == "--open" && argc == 3) return open_novel(argv[2], true);
  if (mode == "--reopen" && argc == 3) return open_novel(argv[2], false);
  if (mode == "--first-page" && argc == 5) return first_page(argv[2], argv[3], argv[4]);
  return -1;
}

ChildResult run_program(const std::string& program, const std::vector<std::string>& args, bool discard) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return {};
  std::vector<char*> argv;
  std::string self = program;
  argv.push_back(self.data());
  // execv wants writable char pointers. The copies are complete before any pointer is taken, as a
  // growing vector could move the strings.
  std::vector<std::string> copies = args;
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::fflush(stdout);
  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int out = discard ? open("/dev/null", O_WRONLY) : pipe_ends[1];
    dup2(out, STDOUT_FILENO);
    close(pipe_ends[0]);
    close(pipe_ends[1]);
    execv(argv[0], argv.data());
    // Reached only when execv fails; _exit skips the exit handlers and stdio buffers inherited
    // from the parent.
    _exit(127);
  }
  // While the parent held this write end, the read loop below would never see end of file.
  close(pipe_ends[1]);
  ChildResult result;
  char buffer[4096];
  // Draining the pipe before waitpid matters: a child blocked on a full pipe would never exit.
  // With `discard` the loop ends without data and waitpid does the waiting.
  for (ssize_t got; (got = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) result.output.append(buffer, static_cast<std::size_t>(got));
  close(pipe_ends[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  result.wall_ms = ms_between(start, Clock::now());
  result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return result;
}

// The link is resolved in the forked child, which is still this program until execv replaces it.
ChildResult run_self(const std::vector<std::string>& args) { return run_program("/proc/self/exe", args); }

// Takes the first match: "open_ms" in "open_ms 12.5" skips 7 + 1 characters and reads 12.5.
double child_figure(const std::string& output, const std::string& key) {
  const std::size_t at = output.find(key + " ");
  if (at == std::string::npos) return -1;
  return std::strtod(output.c_str() + at + key.size() + 1, nullptr);
}

}  // namespace scrivly::bench
