/*
 * Opens the default output device and connects its callback thread to a mixer. The device is
 * initialised before the mixer exists, because the mixer's format is taken from what the device
 * reports; only then is the mixer attached and the device started. From there the callback pulls
 * each buffer straight out of the mixer. Handles owns the miniaudio objects and undoes exactly the
 * steps that succeeded, so an early error return needs no cleanup of its own.
 */
#include "platform/audio/device.h"

#include <dlfcn.h>
#include <miniaudio.h>

#include <cstdarg>
#include <mutex>
#include <string>

namespace scrivly::audio {

namespace {

std::string failure(const char* what, ma_result result) {
  return std::string(what) + ": " + ma_result_description(result);
}

#ifndef __APPLE__
void discard_alsa_message(const char*, int, const char*, int, const char*, ...) {}
#endif

void feed(ma_device* device, void* output, const void*, ma_uint32 frames) {
  auto* mixer = static_cast<Mixer*>(device->pUserData);
  mixer->fill(static_cast<float*>(output), frames);
}

}  // namespace

void silence_alsa_messages() {
#ifndef __APPLE__
  // The flag lets concurrent callers wait until the first one has finished, so none goes on to
  // open a device with the handler half installed.
  static std::once_flag once;
  std::call_once(once, [] {
    // Kept loaded for the life of the process: the handler must stay installed.
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (library == nullptr) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    auto set_handler = reinterpret_cast<SetHandler>(dlsym(library, "snd_lib_error_set_handler"));
    if (set_handler != nullptr) set_handler(&discard_alsa_message);
  });
#endif
}

struct Device::Handles {
  ma_context context{};
  ma_device device{};
  bool context_ready = false;
  bool device_ready = false;

  // The device was created on the context, so it goes first; the flags skip whatever was never
  // initialised.
  ~Handles() {
    if (device_ready) ma_device_uninit(&device);
    if (context_ready) ma_context_uninit(&context);
  }
};

Device::Device(std::shared_ptr<Mixer> mixer, std::unique_ptr<Handles> handles)
    : mixer_(std::move(mixer)), handles_(std::move(handles)) {}

Device::~Device() = default;

Result<std::unique_ptr<Device>, AudioError> Device::open_default() {
  silence_alsa_messages();
  // On the heap because the running device needs a fixed address: moving the pointer into the
  // Device later leaves the structs where they are.
  auto handles = std::make_unique<Handles>();
  ma_result result = ma_context_init(nullptr, 0, nullptr, &handles->context);
  if (result != MA_SUCCESS) return err(AudioError{failure("no audio output backend", result)});
  handles->context_ready = true;

  // The device's own format, learnt first so that the mixer can be made to match it.
  ma_device_config config = ma_device_config_init(ma_device_type_playback);
  config.playback.format = ma_format_f32;
  // Zero asks miniaudio for the device's native value, here for the channels and below for the
  // rate; the real numbers are read back from the device after initialisation.
  config.playback.channels = 0;
  config.sampleRate = 0;
  config.dataCallback = &feed;
  result = ma_device_init(&handles->context, &config, &handles->device);
  if (result != MA_SUCCESS) return err(AudioError{failure("cannot open the default output device", result)});
  handles->device_ready = true;

  StreamFormat format{handles->device.sampleRate, static_cast<std::uint16_t>(handles->device.playback.channels)};
  auto mixer = std::make_shared<Mixer>(format);
  // Must be set before the start, since the callback dereferences it without a check. It is a raw
  // pointer; the Device's shared_ptr keeps the mixer alive.
  handles->device.pUserData = mixer.get();
  result = ma_device_start(&handles->device);
  if (result != MA_SUCCESS) return err(AudioError{failure("cannot start the default output device", result)});
  return std::unique_ptr<Device>(new Device(std::move(mixer), std::move(handles)));
}

}  // namespace scrivly::audio
