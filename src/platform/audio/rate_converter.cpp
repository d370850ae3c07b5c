/*
 * Resamples by sliding a fractional position between two neighbouring mono frames. When the
 * position reaches 1, the pair shifts by one frame and a new one is pulled.
 */
#include "platform/audio/rate_converter.h"

namespace scrivly::audio {

std::optional<RateConverter::Frame> RateConverter::pull(Source& source) {
  std::optional<float> first = source.next_sample();
  if (!first) return std::nullopt;
  // The format is read after the frame's first sample: that sample may have begun a new span.
  const std::uint16_t channels = source.channels();
  Frame frame{*first, source.sample_rate()};
  // A frame cut short by the end of the source is filled up with silence.
  for (std::uint16_t c = 1; c < channels; ++c) frame.value += source.next_sample().value_or(0.0f);
  if (channels > 1) frame.value /= static_cast<float>(channels);
  return frame;
}

std::optional<float> RateConverter::next(Source& source, float speed) {
  if (ended_) return std::nullopt;
  if (!started_) {
    started_ = true;
    std::optional<Frame> first = pull(source);
    if (!first) {
      ended_ = true;
      return std::nullopt;
    }
    previous_ = *first;
    std::optional<Frame> second = pull(source);
    source_ended_ = !second;
    // With no second frame, the last one is held until the position passes it, and only then does
    // the stream end.
    next_ = second.value_or(previous_);
  }
  while (position_ >= 1.0) {
    if (source_ended_) {
      ended_ = true;
      return std::nullopt;
    }
    previous_ = next_;
    std::optional<Frame> frame = pull(source);
    source_ended_ = !frame;
    next_ = frame.value_or(previous_);
    position_ -= 1.0;
  }
  const float out = previous_.value + (next_.value - previous_.value) * static_cast<float>(position_);
  const double rate = previous_.rate == 0 ? device_rate_ : previous_.rate;
  // A 24000 Hz source on a 48000 Hz device at speed 1 steps by 0.5, giving each frame and then its
  // midpoint.
  position_ += rate * speed / device_rate_;
  return out;
}

}  // namespace scrivly::audio
