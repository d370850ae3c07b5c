#pragma once
// The default output device through miniaudio, feeding from a mixer of the device's format.

#include <memory>

#include "platform/audio/audio_error.h"
#include "platform/audio/mixer.h"
#include "platform/base/result.h"

namespace scrivly::audio {

class Device {
 public:
  static Result<std::unique_ptr<Device>, AudioError> open_default();
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  const std::shared_ptr<Mixer>& mixer() const { return mixer_; }

 private:
  struct Handles;
  Device(std::shared_ptr<Mixer> mixer, std::unique_ptr<Handles> handles);

  std::shared_ptr<Mixer> mixer_;
  std::unique_ptr<Handles> handles_;  // declared last: the device stops before the mixer goes
};

// Installs a silent error handler in libasound (found with dlopen), once per process; nothing
// where there is no libasound.
void silence_alsa_messages();

}  // namespace scrivly::audio
