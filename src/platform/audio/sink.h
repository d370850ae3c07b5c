#pragma once
// A playback sink on an output stream: plays one appended source, with pause, volume and speed.
// The controls may be used from any thread; the device thread reads them once per buffer.
// Dropping the sink stops it.

#include <atomic>
#include <memory>
#include <mutex>

#include "platform/audio/rate_converter.h"
#include "platform/audio/source.h"

namespace scrivly::audio {

class OutputStream;

namespace detail {

// What the mixer and the sink share.
struct SinkState {
  explicit SinkState(std::uint32_t rate) : device_rate(rate), converter(rate) {}

  // Device thread: adds `frames` frames of this sink's sound into `out`.
  void mix_into(float* out, std::size_t frames, std::uint16_t channels);

  const std::uint32_t device_rate;
  std::mutex mutex;  // guards source and converter
  std::unique_ptr<Source> source;
  RateConverter converter;
  std::atomic<bool> paused{false};
  std::atomic<bool> stopped{false};
  std::atomic<float> volume{1.0f};
  std::atomic<float> speed{1.0f};
};

}  // namespace detail

class Sink {
 public:
  // A sink on `stream`'s mixer, playing nothing yet.
  explicit Sink(OutputStream& stream);
  Sink(Sink&&) noexcept = default;
  Sink& operator=(Sink&& other) noexcept;
  ~Sink() { stop(); }

  // Plays `source` (replacing one given before) from the next device buffer on.
  void append(std::unique_ptr<Source> source);
  void pause() { state_->paused.store(true); }
  void play() { state_->paused.store(false); }
  bool is_paused() const { return state_->paused.load(); }
  void set_volume(float volume) { state_->volume.store(volume); }
  float volume() const { return state_->volume.load(); }
  void set_speed(float speed) { state_->speed.store(speed); }
  float speed() const { return state_->speed.load(); }
  // Drops the source; nothing more is played.
  void stop();
  // True when there is nothing to play: no source given, the source ended, or stopped.
  bool empty() const;

 private:
  std::shared_ptr<detail::SinkState> state_;
};

}  // namespace scrivly::audio
