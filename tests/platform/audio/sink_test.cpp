/*
 * Checks how sinks convert, scale, pause and mix sound without an audio device. A detached stream
 * is driven by hand: a test appends a source to a sink, then pulls frames from the stream's mixer,
 * which draws on the sinks tied to that stream. Sound moves on as frames are pulled, so a test can
 * change a sink between two pulls and count the samples on either side of the change.
 */
#include "platform/audio/sink.h"

#include <gtest/gtest.h>

#include "platform/audio/output_stream.h"

namespace scrivly::audio {
namespace {

// A source of fixed samples at one rate.
class Samples final : public Source {
 public:
  Samples(std::vector<float> samples, std::uint32_t rate) : samples_(std::move(samples)), rate_(rate) {}
  std::optional<float> next_sample() override {
    if (at_ >= samples_.size()) return std::nullopt;
    return samples_[at_++];
  }
  std::size_t span_length() const override { return samples_.size() - at_; }
  std::uint16_t channels() const override { return 1; }
  std::uint32_t sample_rate() const override { return rate_; }
  // Shows how far the sink has read, which the output cannot tell because the samples in a test
  // are all alike.
  std::size_t taken() const { return at_; }

 private:
  std::vector<float> samples_;
  std::uint32_t rate_;
  std::size_t at_ = 0;
};

// Pulls `frames` stereo frames from a detached stream and gives the left channel.
std::vector<float> pull_left(OutputStream& stream, std::size_t frames) {
  // Two floats per frame: the streams in these tests must be opened with two channels, or the
  // buffer size and the indexes below no longer fit.
  std::vector<float> out(frames * 2);
  stream.mixer().fill(out.data(), frames);
  std::vector<float> left;
  for (std::size_t f = 0; f < frames; ++f) {
    EXPECT_EQ(out[2 * f], out[2 * f + 1]) << "mono on every channel";
    left.push_back(out[2 * f]);
  }
  return left;
}

// Test sources hold no zeros, so this is the number of frames that carried sound.
std::size_t nonzero(const std::vector<float>& samples) {
  return static_cast<std::size_t>(std::count_if(samples.begin(), samples.end(), [](float v) { return v != 0.0f; }));
}

struct RateCase {
  const char* name;
  std::uint32_t source_rate;
  float speed;
  // The count is 1200 * 48000 / (source_rate * speed): 1200 * 48000 / 44100 is about 1306, and
  // 24000 at speed 2 gives 1200.
  std::size_t device_samples;  // for 1200 source samples at a device rate of 48000
};
void PrintTo(const RateCase& c, std::ostream* out) { *out << c.name; }

class SinkRate : public ::testing::TestWithParam<RateCase> {};

TEST_P(SinkRate, ConvertsToTheDeviceRateScaledBySpeed) {
  const RateCase& c = GetParam();
  OutputStream stream = OutputStream::detached({48000, 2});
  Sink sink(stream);
  sink.set_speed(c.speed);
  sink.append(std::make_unique<Samples>(std::vector<float>(1200, 0.5f), c.source_rate));
  // Longer than the longest case, 4800 frames, so the source runs out within this one pull and the
  // sink can be empty afterwards.
  std::vector<float> out = pull_left(stream, 20000);
  EXPECT_NEAR(static_cast<double>(nonzero(out)), static_cast<double>(c.device_samples), 2.0);
  EXPECT_TRUE(sink.empty()) << "an ended source is let go";
}

INSTANTIATE_TEST_SUITE_P(Table, SinkRate,
                         ::testing::Values(RateCase{"Speech", 24000, 1.0f, 2400}, RateCase{"SameRate", 48000, 1.0f, 1200},
                                           RateCase{"Filler", 44100, 1.0f, 1306}, RateCase{"Faster", 24000, 2.0f, 1200},
                                           RateCase{"Slower", 24000, 0.5f, 4800}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Sink, VolumeScalesAndSinksAddUp) {
  OutputStream stream = OutputStream::detached({48000, 2});
  Sink a(stream);
  Sink b(stream);
  a.set_volume(2.0f);
  b.set_volume(0.5f);
  a.append(std::make_unique<Samples>(std::vector<float>(100, 0.25f), 48000));
  b.append(std::make_unique<Samples>(std::vector<float>(100, 0.25f), 48000));
  // Half of each source, so neither ends: every sample is 0.25 * 2 + 0.25 * 0.5 = 0.625.
  std::vector<float> out = pull_left(stream, 50);
  for (float v : out) EXPECT_FLOAT_EQ(v, 0.5f + 0.125f);
}

TEST(Sink, PauseFreezesTheSourceAndStopDropsIt) {
  OutputStream stream = OutputStream::detached({48000, 2});
  auto owned = std::make_unique<Samples>(std::vector<float>(1000, 0.5f), 48000);
  // The sink takes ownership below; this pointer is for looking only and is not used after stop().
  Samples* source = owned.get();
  Sink sink(stream);
  sink.append(std::move(owned));
  pull_left(stream, 10);
  const std::size_t taken = source->taken();
  sink.pause();
  EXPECT_TRUE(sink.is_paused());
  EXPECT_EQ(nonzero(pull_left(stream, 100)), 0u);
  EXPECT_EQ(source->taken(), taken) << "nothing is pulled while paused";
  sink.play();
  // All ten frames carry sound, so playing resumes without a gap.
  EXPECT_EQ(nonzero(pull_left(stream, 10)), 10u);
  sink.stop();
  EXPECT_TRUE(sink.empty());
  EXPECT_EQ(nonzero(pull_left(stream, 100)), 0u);
}

TEST(Sink, DroppingTheSinkStopsItsSound) {
  OutputStream stream = OutputStream::detached({48000, 2});
  {
    Sink sink(stream);
    sink.append(std::make_unique<Samples>(std::vector<float>(1000, 0.5f), 48000));
    // Most of the 1000 samples are still unplayed here, so the silence below comes from the sink's
    // end and not from the source's.
    EXPECT_EQ(nonzero(pull_left(stream, 10)), 10u);
  }
  EXPECT_EQ(nonzero(pull_left(stream, 100)), 0u);
}

}  // namespace
}  // namespace scrivly::audio
