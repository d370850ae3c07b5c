#pragma once
// The sum of every sink of one output stream, pulled by the device thread buffer by buffer.
// A stream without a device (OutputStream::detached) is pulled by its owner through fill().

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/sink.h"

namespace scrivly::audio {

struct StreamFormat {
  std::uint32_t sample_rate = 48000;
  std::uint16_t channels = 2;
};

class Mixer {
 public:
  explicit Mixer(StreamFormat format) : format_(format) {}

  StreamFormat format() const { return format_; }
  void add(std::shared_ptr<detail::SinkState> sink);
  // Writes `frames` interleaved frames: silence plus every playing sink. Stopped sinks are let go.
  void fill(float* out, std::size_t frames);

 private:
  const StreamFormat format_;
  std::mutex mutex_;  // guards sinks_; held for one buffer
  std::vector<std::shared_ptr<detail::SinkState>> sinks_;
};

}  // namespace scrivly::audio
