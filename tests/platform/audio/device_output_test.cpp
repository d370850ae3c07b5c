#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <thread>

#include "platform/audio/output_stream.h"
#include "platform/audio/sink.h"
#include "support/temp_home.h"
#include "vocalith/queue/tts_queue.h"

namespace scrivly::audio {
namespace {

// The device writes unpaced, so a stream left open by a stuck test would fill the disk: files of
// this test program stop growing at 256 MiB (a write past it fails instead of ending the process).
void cap_file_sizes() {
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  limit.rlim_cur = limit.rlim_max = rlim_t{256} << 20;
  setrlimit(RLIMIT_FSIZE, &limit);
}

// HOME holds an ALSA configuration whose default device writes raw samples to a file. ALSA's
// null device takes samples as fast as they come, so a test closes the stream soon.
class AlsaFileDevice {
 public:
  AlsaFileDevice() {
    cap_file_sizes();
    std::ofstream(home_.path() / ".asoundrc") << "pcm.!default { type file slave.pcm \"null\" file \""
                                              << output().string() << "\" format \"raw\" }\n";
  }
  std::filesystem::path output() const { return home_.path() / "out.raw"; }
  std::uintmax_t bytes() const {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(output(), error);
    return error ? 0 : size;
  }
  // The samples written so far (32-bit floats, interleaved); the file may still be growing.
  std::vector<float> samples() const {
    std::vector<float> out(bytes() / sizeof(float));
    std::ifstream in(output(), std::ios::binary);
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size() * sizeof(float)));
    return out;
  }

 private:
  testing::TempHome home_;
};

constexpr float kRampStart = 0.1f;
constexpr float kRampStep = 1.0f / 48000.0f;  // per speech sample

// One second of speech: a rising ramp, so that interpolation must reproduce it exactly.
std::unique_ptr<TTSQueueOutput> queued_ramp() {
  std::vector<float> ramp(24000);
  for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = kRampStart + static_cast<float>(i) * kRampStep;
  TTSQueue queue = tts_queue();
  (void)append_with_signal(*queue.input, mono_samples(std::move(ramp), 24000));
  queue.input->set_finished();
  return std::move(queue.output);
}

// Waits until the sink has nothing left to play and the device has written well past that point,
// so that nothing it held back is lost when the stream closes.
// Polls until `done()` holds; the limit only guards against a device that stopped, so a loaded
// machine cannot make a test fail.
template <class Done>
bool poll_until(Done done) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

void wait_until_played(const Sink& sink, const AlsaFileDevice& device) {
  ASSERT_TRUE(poll_until([&] { return sink.empty(); })) << "the queue has been played to its end";
  const std::uintmax_t written = device.bytes();
  ASSERT_TRUE(poll_until([&] { return device.bytes() >= written + (256u << 10); })) << "the device keeps running";
}

// The first channel of the speech samples in the file, checked to be the same on every channel.
std::vector<float> speech_in(const std::vector<float>& file, std::uint16_t channels, float low, float high) {
  std::vector<float> speech;
  for (std::size_t frame = 0; frame + channels <= file.size(); frame += channels) {
    for (std::uint16_t c = 1; c < channels; ++c) EXPECT_EQ(file[frame + c], file[frame]);
    if (file[frame] >= low && file[frame] <= high) speech.push_back(file[frame]);
  }
  return speech;
}

TEST(DeviceOutput, QueuedSpeechReachesTheDeviceAtItsRateAndTheVolume) {
  AlsaFileDevice device;
  std::vector<float> file;
  StreamFormat format;
  {
    auto stream = OutputStream::open_default();
    ASSERT_TRUE(stream.ok()) << stream.error().message;
    format = stream->format();
    Sink sink(*stream);
    sink.set_volume(0.5f);
    sink.append(queued_ramp());
    wait_until_played(sink, device);
  }
  file = device.samples();
  const float volume = 0.5f;
  std::vector<float> speech = speech_in(file, format.channels, volume * kRampStart - 1e-6f, 1.0f);
  const double per_output = 24000.0 / format.sample_rate;  // speech samples per device sample
  const std::size_t expected = static_cast<std::size_t>(24000 / per_output);
  ASSERT_NEAR(static_cast<double>(speech.size()), static_cast<double>(expected), 3.0) << format.sample_rate;
  const float step = static_cast<float>(volume * kRampStep * per_output);
  for (std::size_t j = 1; j + 2 < speech.size(); ++j) {  // the last frame is held, not extrapolated
    ASSERT_NEAR(speech[j] - speech[j - 1], step, 1e-6f) << "at " << j;
  }
  EXPECT_NEAR(speech.front(), volume * kRampStart, volume * kRampStep * 2);
  EXPECT_NEAR(speech.back(), volume * (kRampStart + 23999 * kRampStep), volume * kRampStep * 2);
}

TEST(DeviceOutput, PausedSinkSendsNoSpeechUntilResumed) {
  AlsaFileDevice device;
  StreamFormat format;
  {
    auto stream = OutputStream::open_default();
    ASSERT_TRUE(stream.ok()) << stream.error().message;
    format = stream->format();
    Sink sink(*stream);
    sink.pause();
    sink.append(queued_ramp());
    ASSERT_TRUE(poll_until([&] { return !device.samples().empty(); })) << "the device runs";
    std::vector<float> while_paused = device.samples();
    EXPECT_TRUE(speech_in(while_paused, format.channels, 1e-9f, 1.0f).empty()) << "only silence while paused";
    EXPECT_FALSE(sink.empty());
    sink.play();
    wait_until_played(sink, device);
  }
  EXPECT_FALSE(speech_in(device.samples(), format.channels, 1e-9f, 1.0f).empty());
}

TEST(DeviceOutput, NoDeviceIsAnErrorNotSilence) {
  testing::TempHome home;
  // A default device that names a missing one: libasound would complain on standard error.
  std::ofstream(home.path() / ".asoundrc") << "pcm.!default { type plug slave.pcm \"nonexistent\" }\n";
  ::testing::internal::CaptureStderr();
  auto stream = OutputStream::open_default();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "ALSA's complaints stay off the terminal";
  ASSERT_FALSE(stream.ok());
  EXPECT_FALSE(stream.error().message.empty());
}

}  // namespace
}  // namespace scrivly::audio
