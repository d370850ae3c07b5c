/*
 * Connects a sink's controls to the device thread through a shared state. The mixer holds a second
 * reference to that state, so dropping a sink must mark it stopped, or its sound would go on.
 */
#include "platform/audio/sink.h"

#include "platform/audio/output_stream.h"

namespace scrivly::audio {

namespace detail {

void SinkState::mix_into(float* out, std::size_t frames, std::uint16_t channels) {
  if (paused.load(std::memory_order_relaxed)) return;  // nothing is pulled while paused
  std::lock_guard lock(mutex);
  if (!source) return;
  const float gain = volume.load(std::memory_order_relaxed);
  const float rate = speed.load(std::memory_order_relaxed);
  for (std::size_t f = 0; f < frames; ++f) {
    std::optional<float> sample = converter.next(*source, rate);
    if (!sample) {
      source.reset();  // the source ended: the sink lets it go
      return;
    }
    const float value = *sample * gain;
    for (std::uint16_t c = 0; c < channels; ++c) out[f * channels + c] += value;
  }
}

}  // namespace detail

Sink::Sink(OutputStream& stream)
    : state_(std::make_shared<detail::SinkState>(stream.format().sample_rate)) {
  stream.mixer().add(state_);
}

Sink& Sink::operator=(Sink&& other) noexcept {
  if (this != &other) {
    // The old state is still in the mixer, so it has to be stopped before this sink lets go of it.
    stop();
    state_ = std::move(other.state_);
  }
  return *this;
}

void Sink::append(std::unique_ptr<Source> source) {
  // Declared before the lock, so the old source is destroyed after the unlock and the device
  // thread does not wait for its destructor.
  std::unique_ptr<Source> replaced;
  std::lock_guard lock(state_->mutex);
  replaced = std::move(state_->source);
  state_->source = std::move(source);
  // A fresh converter, because the old one still holds frames, position and end flags of the
  // previous source.
  state_->converter = RateConverter(state_->device_rate);
}

void Sink::stop() {
  // A moved-from sink has no state, and its destructor still comes through here.
  if (!state_) return;
  state_->stopped.store(true);
  std::unique_ptr<Source> dropped;
  std::lock_guard lock(state_->mutex);
  dropped = std::move(state_->source);
}

bool Sink::empty() const {
  std::lock_guard lock(state_->mutex);
  return state_->source == nullptr;
}

}  // namespace scrivly::audio
