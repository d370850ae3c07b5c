#pragma once
// Measurements made in a process of their own (this program run again with a mode argument), so
// that a process start and a peak resident size are those of the measured work alone.
//   --noop                nothing: the cost of starting the process
//   --open FILE           opens a local novel as the reading page does, prints "open_ms N" and
//                         writes the novel's cache
//   --reopen FILE         the same without writing the cache
//   --first-page FILE     the reading page of FILE at 200x60: prints the time to the first page,
//                         the longest wait between frames while it loads, the slowest key while
//                         the rest is laid out, and the peak resident size (VmHWM)

#include <string>
#include <vector>

namespace scrivly::bench {

// Runs the child mode named in argv[1], if any; returns its exit status, or -1 when argv names none.
int run_child_mode(int argc, char** argv);

// Runs `program` (a path) with `args`, its standard output captured or (with `discard`) sent
// to /dev/null; the wall time of the whole run.
struct ChildResult {
  bool ok = false;
  double wall_ms = 0;
  std::string output;
};
ChildResult run_program(const std::string& program, const std::vector<std::string>& args, bool discard = false);
// This program run again.
ChildResult run_self(const std::vector<std::string>& args);

// The number printed after `key` in a child's output, or -1.
double child_figure(const std::string& output, const std::string& key);

}  // namespace scrivly::bench
