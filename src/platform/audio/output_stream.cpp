/*
 * Pairs a mixer with an optional device. Both factories end in the same private constructor, and a
 * detached stream simply holds a null device.
 */
#include "platform/audio/output_stream.h"

#include "platform/audio/device.h"

namespace scrivly::audio {

OutputStream::OutputStream(std::shared_ptr<Mixer> mixer, std::unique_ptr<Device> device)
    : mixer_(std::move(mixer)), device_(std::move(device)) {}
OutputStream::OutputStream(OutputStream&&) noexcept = default;
OutputStream& OutputStream::operator=(OutputStream&&) noexcept = default;
OutputStream::~OutputStream() = default;

OutputStream OutputStream::detached(StreamFormat format) {
  return OutputStream(std::make_shared<Mixer>(format), nullptr);
}

Result<OutputStream, AudioError> OutputStream::open_default() {
  SCRIVLY_TRY_ASSIGN(std::unique_ptr<Device> device, Device::open_default());
  // Copied out before the device is moved into the stream, so stream and device share one mixer
  // and sinks added here are heard.
  std::shared_ptr<Mixer> mixer = device->mixer();
  return OutputStream(std::move(mixer), std::move(device));
}

}  // namespace scrivly::audio
