// Read-aloud in the reading pane with the small test speech model (a tone burst per token):
// the time from the 'p' key to the first samples the output device takes, and the processor
// use while a chapter plays (the pane's redraws, synthesis and the device's mixing together).
// The device is a thread taking 10 ms buffers of 48000 stereo frames a second.

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app_base/states/app_states.h"
#include "cache/book_source_cache.h"
#include "cache/history.h"
#include "cache/tts_config.h"
#include "pages/read_novel/read_content.h"
#include "platform/runtime/task.h"
#include "platform/ui/headless.h"
#include "theme/theme_config.h"
#include "vocalith/engine/tts_engine.h"

namespace {

using namespace scrivly;
using Clock = std::chrono::steady_clock;

// Puts the pid in the folder's name so that two runs at once don't share files, and returns the
// folder for main to load from and delete. The voices file comes to 8457 bytes: 9 ahead of the
// rows, then 128 rows of 2 + 64 bytes.
std::filesystem::path make_models() {
  const auto dir = std::filesystem::temp_directory_path() / ("scrivly-bench-tts-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string command =
      "/usr/bin/python3 " SCRIVLY_SOURCE_DIR "/tools/test_models/make_speech_models.py " + dir.string();
  // Ends the whole process when the script fails, since there would be no model to measure.
  if (std::system(command.c_str()) != 0) std::exit(1);
  // The voices file: zf_001 with 128 rows of one 16-float style vector.
  std::string bytes{1, 6};
  bytes += "zf_001";
  // 128 is past the range of a signed char; the cast still stores the byte 0x80.
  bytes.push_back(static_cast<char>(128));
  const float value = 0.1f;
  for (int row = 0; row < 128; ++row) {
    bytes.push_back(1);
    bytes.push_back(16);
    // The floats go in as raw bytes, in this machine's byte order.
    for (int i = 0; i < 16; ++i) bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
  }
  std::ofstream(dir / "voices.bin", std::ios::binary) << bytes;
  return dir;
}

struct HostProps {
  std::shared_ptr<const TTSEngine> engine;
  std::string text;
};

// The engine is in its slot from the first render, so the time after the key press holds no model
// loading.
ui::Element Host(ui::Hooks& hooks, HostProps props) {
  ThemeState theme = hooks.use_state_with([] { return default_theme(); });
  HistoryState history = hooks.use_state(std::optional<History>{});
  BookSourceCacheState book_sources = hooks.use_state(std::optional<BookSourceCache>{});
  TtsConfigState config = hooks.use_state(TTSConfig{});
  TtsEngineState engine = hooks.use_state(TtsEngineSlot{props.engine});
  ui::State<bool> editing = hooks.use_state(false);
  return provide_app_states(
      {.theme = theme, .history = history, .book_sources = book_sources, .tts_config = config, .tts_engine = engine,
       .is_editing = editing},
      ui::component<ReadContent>({.content = std::make_shared<const std::string>(props.text), .chapter_name = "第一章", .width = 80, .height = 24, .is_active = true}));
}

// A device thread pulling the mixer in 10 ms buffers; notes when a sample other than silence
// first arrives.
class Device {
 public:
  // The thread keeps a reference to the stream, which therefore has to outlive this object.
  explicit Device(audio::OutputStream& stream) : thread_([this, &stream] { run(stream); }) {}
  ~Device() {
    // The flag must be set before the join, or the loop in run would never end.
    stop_ = true;
    thread_.join();
  }
  bool heard() const { return heard_; }
  Clock::time_point first_sound() const { return first_; }

 private:
  void run(audio::OutputStream& stream) {
    // 480 frames are 10 ms at 48000 a second, and two channels make 960 floats.
    std::vector<float> buffer(480 * 2);
    while (!stop_) {
      stream.mixer().fill(buffer.data(), 480);
      if (!heard_ && std::any_of(buffer.begin(), buffer.end(), [](float f) { return f != 0.0f; })) {
        // The time is stored before the flag. first_ is not atomic, so a reader may call
        // first_sound() only once heard() has returned true; the guard above keeps it from being
        // written again.
        first_ = Clock::now();
        heard_ = true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  std::atomic<bool> stop_{false};
  std::atomic<bool> heard_{false};
  Clock::time_point first_;
  // Declared last so that the flags and first_ are initialised before the thread starts using
  // them.
  std::thread thread_;
};

// User plus system time of all threads of this process, so the device thread counts too; the
// Python child that made the model does not.
double cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

int main() {
  const auto dir = make_models();
  std::string chapter;
  for (int i = 1; i <= 40; ++i) chapter += "第" + std::to_string(i) + "句话：夜色渐深，城南的老街上只剩下几盏昏黄的路灯。\n";

  std::vector<double> latencies;
  double cpu_percent = 0.0;
  for (int run = 0; run < 5; ++run) {
    auto stream = std::make_shared<audio::OutputStream>(audio::OutputStream::detached({.sample_rate = 48000, .channels = 2}));
    // The callback only satisfies the loader with a detached stream; the engine played below pairs
    // the loaded model with `stream`, the one the device pulls.
    auto loaded = rt::block_on(create_tts_engine(dir / "burst_v11.onnx", dir / "voices.bin", [] {
      return Result<audio::OutputStream, audio::AudioError>(audio::OutputStream::detached({}));
    }));
    if (!loaded.ok()) {
      std::fprintf(stderr, "engine: %s\n", loaded.error().display().c_str());
      return 1;
    }
    auto engine = std::make_shared<const TTSEngine>(TTSEngine{stream, loaded->engine});
    ui::HeadlessTerminal term([&] { return ui::component<Host>({.engine = engine, .text = chapter}); }, 80, 24);
    term.settle();
    // Starts pulling before the key is pressed. Being declared last, it is destroyed first, so its
    // thread is joined before the terminal and the stream go.
    Device device(*stream);
    const auto pressed = Clock::now();
    term.press_char('p');
    if (!term.run_until([&] { return device.heard(); }, std::chrono::seconds(10))) {
      std::fprintf(stderr, "no sound\n");
      return 1;
    }
    // The device looks at the mixer about every 10 ms, so a latency can include up to roughly that
    // much waiting.
    latencies.push_back(std::chrono::duration<double, std::milli>(device.first_sound() - pressed).count());
    if (run == 0) {
      const double cpu_before = cpu_seconds();
      term.run_for(std::chrono::seconds(3));
      // Processor seconds over 3 seconds of wall time: 0.3 s used gives 10%. Several busy threads
      // can take it past 100%.
      cpu_percent = (cpu_seconds() - cpu_before) / 3.0 * 100.0;
    }
  }
  std::sort(latencies.begin(), latencies.end());
  // With five sorted values, index 5 / 2 = 2 is the middle one.
  std::printf("p to first samples at the device: median %.1f ms, worst %.1f ms (5 runs; goal < 1000 ms)\n",
              latencies[latencies.size() / 2], latencies.back());
  std::printf("while playing: %.1f%% of one core (pane, synthesis and mixing together)\n", cpu_percent);
  std::filesystem::remove_all(dir);
  return 0;
}
