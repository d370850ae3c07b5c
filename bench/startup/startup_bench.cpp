// Start-up to the home screen: bin/scrivly in a terminal of 120x40 with an empty home folder,
// timed from the spawn to the first output that shows the home menu, beside a bare `node -e 0`
// timed from the spawn to its exit. Runs alternate so that both meet the same load; medians
// and their ratio are printed, with the size of the add-on that bin/scrivly loads.
//
//   bench_startup [runs]     (default 15)

#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view kHomeMenu = "本地小说";
constexpr int kTimeoutMs = 20000;

struct Run {
  bool ok = false;
  double ms = 0;
};

// Spawns `argv` on a new terminal; reads until `until` shows (empty: until the program exits).
Run run_on_terminal(const std::vector<std::string>& argv, const std::string& home, std::string_view until) {
  winsize size{};
  size.ws_row = 40;
  size.ws_col = 120;
  int master = -1;
  const Clock::time_point start = Clock::now();
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) return {};
  if (pid == 0) {
    setenv("HOME", home.c_str(), 1);
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("SCRIVLY_ADDON", SCRIVLY_ADDON_PATH, 1);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  std::string output;
  Run run;
  char buffer[65536];
  while (true) {
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    if (waited > kTimeoutMs) break;
    pollfd fd{master, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(kTimeoutMs - waited)) <= 0) break;
    const ssize_t got = read(master, buffer, sizeof buffer);
    if (got <= 0) {  // the program closed the terminal: it exited
      if (until.empty()) run = {true, std::chrono::duration<double, std::milli>(Clock::now() - start).count()};
      break;
    }
    output.append(buffer, static_cast<std::size_t>(got));
    if (!until.empty() && output.find(until) != std::string::npos) {
      run = {true, std::chrono::duration<double, std::milli>(Clock::now() - start).count()};
      break;
    }
  }
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  close(master);
  return run;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  char home_template[] = "/tmp/scrivly-startup-XXXXXX";
  if (mkdtemp(home_template) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::string home = home_template;
  const std::string scrivly = std::string(SCRIVLY_SOURCE_DIR) + "/bin/scrivly";
  std::vector<double> bare, ours;
  bool ok = true;
  for (int i = 0; i < runs + 1 && ok; ++i) {  // the first pair warms the file cache
    const Run b = run_on_terminal({"node", "-e", "0"}, home, "");
    const Run s = run_on_terminal({"node", scrivly}, home, kHomeMenu);
    ok = b.ok && s.ok;
    if (i == 0) continue;
    bare.push_back(b.ms);
    ours.push_back(s.ms);
  }
  std::filesystem::remove_all(home);
  if (!ok) {
    std::fprintf(stderr, "a run did not finish: bin/scrivly showed no home screen, or node failed\n");
    return 1;
  }
  struct stat addon {};
  stat(SCRIVLY_ADDON_PATH, &addon);
  std::printf("start-up to the home screen, median of %d alternating runs\n", runs);
  std::printf("  bare node -e 0      %8.1f ms\n", median(bare));
  std::printf("  bin/scrivly         %8.1f ms   ratio %.2f (goal <= 1.10)\n", median(ours), median(ours) / median(bare));
  std::printf("  add-on file         %8.1f MB (goal <= 40)\n", addon.st_size / 1e6);
  return 0;
}
