#pragma once
// Measuring a piece of work in a child process of its own, so that its peak memory is its own.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace scrivly::bench {

// The peak resident memory recorded in `usage`, in KiB.
inline long max_rss_kib(const rusage& usage) {
#ifdef __APPLE__
  return usage.ru_maxrss / 1024;
#else
  return usage.ru_maxrss;
#endif
}

struct ChildRun {
  bool ok = false;       // the child exited with status 0
  double peak_mb = 0.0;  // the child's peak resident memory
};

// Runs `body` in a forked child (stdout flushed on both sides) and waits for it.
template <class Body>
ChildRun run_in_child(Body&& body) {
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    body();
    std::fflush(stdout);
    _exit(0);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  return ChildRun{WIFEXITED(status) && WEXITSTATUS(status) == 0, max_rss_kib(usage) / 1024.0};
}

}  // namespace scrivly::bench
