#pragma once
// A stream of samples that the audio output pulls one at a time on its device thread. Its format
// may change from span to span; the output reads channels() and sample_rate() after taking each
// frame's first sample, so the format always describes the sample just taken.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace scrivly::audio {

class Source {
 public:
  virtual ~Source() = default;
  // The next sample, or nullopt at the end of the stream.
  virtual std::optional<float> next_sample() = 0;
  // Samples in the current span, in which the format does not change.
  virtual std::size_t span_length() const = 0;
  virtual std::uint16_t channels() const = 0;
  virtual std::uint32_t sample_rate() const = 0;
};

// Samples in memory, shared: copies of a buffer never copy the samples.
struct SamplesBuffer {
  std::shared_ptr<const std::vector<float>> samples;
  std::uint16_t channels = 1;
  std::uint32_t sample_rate = 24000;

  std::size_t size() const { return samples ? samples->size() : 0; }
};

inline SamplesBuffer mono_samples(std::vector<float> samples, std::uint32_t sample_rate) {
  return SamplesBuffer{std::make_shared<const std::vector<float>>(std::move(samples)), 1, sample_rate};
}

}  // namespace scrivly::audio
