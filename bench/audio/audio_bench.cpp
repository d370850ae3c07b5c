// The read-aloud audio path: processor time per second of audio through the queue and a sink,
// and peak memory while half an hour of speech goes through a chapter job and its queue.

#include <time.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/audio/output_stream.h"
#include "platform/audio/sink.h"
#include "platform/runtime/task.h"
#include "support/child_process.h"
#include "vocalith/chapter/tts_chapter.h"

namespace scrivly {
namespace {

constexpr std::uint32_t kRate = 24000;

std::vector<float> tone(std::size_t samples) {
  std::vector<float> out(samples);
  for (std::size_t i = 0; i < samples; ++i) out[i] = 0.3f * std::sin(static_cast<float>(i) * 0.05f);
  return out;
}

double cpu_seconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The device thread's share: pulling queued speech through a sink into a 48 kHz stereo mix.
void processor_time_per_second_of_audio() {
  constexpr int kSounds = 60;
  constexpr std::size_t kSoundSamples = 10 * kRate;  // 10 s each
  TTSQueue queue = tts_queue();
  for (int i = 0; i < kSounds; ++i) (void)append_with_signal(*queue.input, audio::mono_samples(tone(kSoundSamples), kRate));
  queue.input->set_finished();

  audio::OutputStream stream = audio::OutputStream::detached({48000, 2});
  audio::Sink sink(stream);
  sink.set_volume(0.8f);
  sink.set_speed(1.0f);
  sink.append(std::move(queue.output));
  std::vector<float> buffer(512 * 2);
  const double start = cpu_seconds();
  std::size_t frames = 0;
  while (!sink.empty()) {
    stream.mixer().fill(buffer.data(), 512);
    frames += 512;
  }
  const double used = cpu_seconds() - start;
  const double audio_seconds = static_cast<double>(kSounds) * kSoundSamples / kRate;
  std::printf("queue + sink: %.1f s of audio (%zu device frames) in %.3f s of processor time: %.3f %% of one core "
              "(goal < 2 %%)\n",
              audio_seconds, frames, used, 100.0 * used / audio_seconds);
}

// Five seconds of speech per segment, at once.
class ToneEngine final : public SegmentSynthesizer {
 public:
  rt::Awaitable<Result<murmelo::Samples, murmelo::KokoroError>> synthesize(std::string, murmelo::Voice) const override {
    co_return tone(5 * kRate);
  }
};

// A chapter of `segments` five-second segments played as fast as a thread pulls.
void chapter_through_the_job(int segments) {
  std::string text;
  for (int i = 0; i < segments; ++i) text += "第" + std::to_string(i) + "段。\n";
  TTSChapter job(std::make_shared<ToneEngine>(), text);
  ChapterRun run = rt::block_on([&job]() -> rt::Awaitable<ChapterRun> {
    co_return job.play(murmelo::Voice::v11(murmelo::VoiceId::Zf001, 1));
  }());
  std::atomic<int> events{0};
  std::atomic<bool> marker{false};
  auto count_events = [&events, &marker](rt::Receiver<SegmentEvent> receiver) -> rt::Awaitable<void> {
    while (std::optional<SegmentEvent> event = co_await receiver.recv()) {
      if (*event) ++events;
      else marker = true;
    }
  };
  auto counter = rt::spawn(count_events(std::move(run.events)));
  std::size_t samples = 0;
  while (run.output->next_sample()) samples += run.output->sample_rate() == kRate;
  while (!marker) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::printf("job + queue: %.1f minutes of speech pulled, %d segment events, end marker %s\n",
              static_cast<double>(samples) / kRate / 60.0, events.load(), marker ? "received" : "missing");
}

}  // namespace
}  // namespace scrivly

int main() {
  // Memory first, each in a child of its own: a 3-minute chapter as the baseline, then 30 minutes.
  bool ok = true;
  for (int minutes : {3, 30, 90}) {
    scrivly::bench::ChildRun run = scrivly::bench::run_in_child([minutes] { scrivly::chapter_through_the_job(minutes * 12); });
    ok = ok && run.ok;
    std::printf("peak memory, %d-minute chapter: %.1f MB (%s; its whole audio would be %.0f MB; look-ahead %zu sounds "
                "of 0.48 MB)\n",
                minutes, run.peak_mb, run.ok ? "ok" : "FAILED", minutes * 60.0 * 24000 * 4 / 1e6, scrivly::kSoundsAhead);
  }
  scrivly::processor_time_per_second_of_audio();
  return ok ? 0 : 1;
}
