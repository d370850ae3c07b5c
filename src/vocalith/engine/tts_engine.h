#pragma once
// The loaded read-aloud engine: the open default output device and the speech engine.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

#include "murmelo/voices/voice.h"
#include "platform/audio/output_stream.h"
#include "platform/base/result.h"
#include "platform/runtime/runtime.h"
#include "vocalith/chapter/segment_synthesizer.h"
#include "vocalith/error/tts_error.h"
#include "vocalith/voice/tts_voice.h"

namespace scrivly {

struct TTSEngine {
  // Playback sinks are made on this stream; the device stays open while the engine lives.
  std::shared_ptr<audio::OutputStream> stream;
  // Shared with every read-aloud job.
  std::shared_ptr<const SegmentSynthesizer> engine;
};

// The second-generation voice of the same id, with speed 1 (the sink applies the user's speed).
murmelo::Voice model_voice(TTSVoice voice);

// Opens the output device; the default device in the application, a detached stream in tests.
using OpenOutputStream = std::function<Result<audio::OutputStream, audio::AudioError>()>;

// How long the output device may take to open before it counts as refusing.
inline constexpr std::chrono::milliseconds kOutputOpenTimeout{3000};

// The speech engine (voices file first, then the model; its error as MurmeloError), then the
// output stream (AudioOutput when there is no device, it refuses the stream, or it has not
// opened within `open_timeout`). Everything that can block runs on the blocking pool: a device
// stuck in its open (a pipe nobody reads) holds one pool thread, never the caller, and the
// stream it opens late is closed there. The stream is closed on the pool as well.
rt::Awaitable<Result<TTSEngine, TtsError>> create_tts_engine(std::filesystem::path model_path,
                                                             std::filesystem::path voices_path,
                                                             OpenOutputStream open_output,
                                                             std::chrono::milliseconds open_timeout = kOutputOpenTimeout);

}  // namespace scrivly
