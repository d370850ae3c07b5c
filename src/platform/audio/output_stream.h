#pragma once
// An output stream: the system's default output device (32-bit float samples, the device's own
// rate and channel count) and the mixer its thread pulls. The device stays open as long as the
// stream lives. On Linux, ALSA's messages on standard error are silenced first, so they never
// garble the full-screen interface.

#include <memory>

#include "platform/audio/audio_error.h"
#include "platform/audio/mixer.h"
#include "platform/base/result.h"

namespace scrivly::audio {

class Device;  // the open device (miniaudio)

class OutputStream {
 public:
  // Opens the default output device. No device (no sound hardware, no ALSA configuration) or one
  // that refuses the stream fails; silence is never passed off as a device.
  static Result<OutputStream, AudioError> open_default();
  // A stream without a device, whose mixer the owner pulls (tests, benchmarks).
  static OutputStream detached(StreamFormat format);

  OutputStream(OutputStream&&) noexcept;
  OutputStream& operator=(OutputStream&&) noexcept;
  ~OutputStream();

  StreamFormat format() const { return mixer_->format(); }
  Mixer& mixer() { return *mixer_; }

 private:
  OutputStream(std::shared_ptr<Mixer> mixer, std::unique_ptr<Device> device);

  std::shared_ptr<Mixer> mixer_;
  std::unique_ptr<Device> device_;  // declared last: closed before the mixer goes
};

}  // namespace scrivly::audio
