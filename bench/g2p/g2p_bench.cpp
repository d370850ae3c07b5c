// The Mandarin front end: the cold start (a new process of this program, from its spawn to the
// first result it writes, with its peak memory), then the throughput of g2p_zhuyin on one core
// over 5 MB of novel-like text with numbers, Latin words and punctuation, one sentence per call.
//
//   bench_g2p [repeats]     (default 3)
//   bench_g2p --first-result  (the child: writes g2p_zhuyin("你好") and exits)

#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "murmelo/g2p/mandarin.h"
#include "murmelo/g2p/readings.h"
#include "murmelo/tokenizer/tokenizer.h"
#include "support/child_process.h"

namespace {

using namespace scrivly;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// CPU time of the calling thread: on a busy machine it still counts this work alone.
double thread_cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

const char* const kSentences[] = {
    "夜色渐深，城门外的小路上只剩下一盏昏黄的灯笼",
    "他推开那扇吱呀作响的木门，屋里弥漫着淡淡的药香",
    "老头儿坐在胡同儿口晒太阳，眯着眼睛看来往的行人",
    "“你到底想要什么？”她压低了声音问道",
    "三年前的那场大雨冲垮了半座山，也冲散了他们一家人",
    "少年握紧手中的长剑，一步一步走向大殿中央",
    "客栈掌柜笑眯眯地迎上来：“客官里边请，楼上还有两间上房！”",
    "他们沿着河岸走了很久，谁也没有说话",
    "窗外的梧桐树叶一片片落下，秋天不知不觉就到了",
    "她把信纸叠好，小心翼翼地放进了怀里",
    "这一次，我绝不会再让你一个人离开",
    "山下的小镇上住着几百户人家，大多以打猎为生",
    "师父说过，练剑先练心，心不静则剑不稳",
    "马车在泥泞的官道上颠簸前行，车轮溅起一片片水花",
    "他忽然想起小时候奶奶讲过的那个故事",
    "天还没亮，集市上已经挤满了卖菜的农户",
    "众人面面相觑，谁也不敢先开口",
    "那些年我们一起走过的路，如今都长满了野草",
    "朝阳从东边的山头升起，照亮了整个山谷",
    "他喝了一口凉透的茶，慢慢地放下了茶杯",
    "远处传来几声狗叫，随后又是一片寂静",
    "女儿趴在窗台上，看着雪花一点儿一点儿落满院子",
    "我也不知道该怎么办，只好先回去再说",
    "城里的告示上写着：凡是见过此人者，赏银五百两",
};

const char* const kNumbers[] = {"第12章", "2026年", "3.5公里", "100多人", "第三回", "15岁", "一百零八",
                                "9点30分", "50%", "第1000次"};
const char* const kLatin[] = {"OK", "iPhone", "Hello", "CEO", "WiFi", "App"};

// About `bytes` bytes of text, one sentence (with a number now and then) per line.
std::vector<std::string> novel_sample(std::size_t bytes) {
  std::mt19937 random(7);
  std::vector<std::string> lines;
  std::size_t total = 0;
  while (total < bytes) {
    std::string line = kSentences[random() % std::size(kSentences)];
    if (random() % 3 == 0) line = std::string(kNumbers[random() % std::size(kNumbers)]) + "，" + line;
    if (random() % 8 == 0) line += std::string("，") + kLatin[random() % std::size(kLatin)];
    line += random() % 4 == 0 ? "！" : "。";
    total += line.size();
    lines.push_back(std::move(line));
  }
  return lines;
}

// The child: one result, written as soon as it is there.
int first_result() {
  const std::string first = murmelo::g2p_zhuyin("你好");
  std::printf("%s\n", first.c_str());
  std::fflush(stdout);
  return first.empty() ? 1 : 0;
}

struct ColdStart {
  bool ok = false;
  double ms = 0;
  double peak_mb = 0;
};

// Spawns `program --first-result` and times it from the spawn to the first line it writes.
ColdStart cold_start(const char* program) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return {};
  std::fflush(stdout);
  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipe_fds[1], STDOUT_FILENO);
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    execl(program, program, "--first-result", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipe_fds[1]);
  ColdStart run;
  char c = 0;
  while (read(pipe_fds[0], &c, 1) == 1)
    if (c == '\n') {
      run.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      break;
    }
  close(pipe_fds[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  run.ok = c == '\n' && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  run.peak_mb = bench::max_rss_kib(usage) / 1024.0;
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--first-result") == 0) return first_result();
  const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;

  std::printf("cold start, spawn to first result (goal: at most 50 ms and 40 MB)\n");
  for (int i = 0; i < repeats; ++i) {
    const ColdStart run = cold_start(argv[0]);
    std::printf("  %.1f ms, peak %.1f MB%s\n", run.ms, run.peak_mb, run.ok ? "" : " (failed)");
  }

  const std::vector<std::string> sample = novel_sample(5 << 20);
  std::size_t bytes = 0;
  for (const std::string& line : sample) bytes += line.size();
  murmelo::g2p_zhuyin("你好");

  std::printf("throughput over %.2f MB, one core (goal: at least 15 MB/s)\n", bytes / 1e6);
  for (int i = 0; i < repeats; ++i) {
    std::size_t out_bytes = 0;
    const Clock::time_point start = Clock::now();
    const double cpu_start = thread_cpu_seconds();
    for (const std::string& line : sample) out_bytes += murmelo::g2p_zhuyin(line).size();
    const double cpu = thread_cpu_seconds() - cpu_start;
    const double elapsed = seconds_since(start);
    std::printf("  g2p_zhuyin: %.3f s wall, %.3f s CPU, %.1f MB per CPU second (%zu bytes out)\n", elapsed, cpu,
                bytes / 1e6 / cpu, out_bytes);
  }
  // A caller converting sentence after sentence keeps the working room.
  murmelo::ZhuyinScratch scratch;
  for (int i = 0; i < repeats; ++i) {
    std::size_t out_bytes = 0;
    const double cpu_start = thread_cpu_seconds();
    for (const std::string& line : sample) out_bytes += murmelo::g2p_zhuyin(line, scratch).size();
    const double cpu = thread_cpu_seconds() - cpu_start;
    std::printf("  g2p_zhuyin with kept room: %.3f s CPU, %.1f MB per CPU second (%zu bytes out)\n", cpu,
                bytes / 1e6 / cpu, out_bytes);
  }
  return 0;
}
