#pragma once
// Turns a source of any rate and channel count into mono samples at the device's rate, by
// linear interpolation. `speed` scales the rate at which the source is played (faster is
// also higher). Used on the device thread only.

#include <cstdint>
#include <optional>

#include "platform/audio/source.h"

namespace scrivly::audio {

class RateConverter {
 public:
  explicit RateConverter(std::uint32_t device_rate) : device_rate_(device_rate) {}

  // The next sample at the device rate; nullopt once the source has ended.
  std::optional<float> next(Source& source, float speed);

 private:
  struct Frame {
    float value = 0.0f;
    std::uint32_t rate = 0;
  };
  // One frame of the source averaged to mono, with the rate it plays at.
  static std::optional<Frame> pull(Source& source);

  std::uint32_t device_rate_;
  Frame previous_;
  Frame next_;
  double position_ = 0.0;  // between previous_ (0) and next_ (1)
  bool started_ = false;
  bool source_ended_ = false;
  bool ended_ = false;
};

}  // namespace scrivly::audio
