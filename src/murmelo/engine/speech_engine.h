#pragma once
// The loaded speech engine: one ONNX Runtime session behind an asynchronous lock (one model run
// at a time) and the voice table. Copies share both; the session lives while any copy or a
// running synthesis holds it.
//   auto engine = co_await SpeechEngine::create(model_path, voices_path);
//   auto samples = co_await engine->synthesize("你好", Voice::v11(VoiceId::Zf001, 1));
// Samples are mono, 24000 per second.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "murmelo/error/kokoro_error.h"
#include "murmelo/voices/voice.h"
#include "murmelo/voices/voice_table.h"
#include "platform/base/result.h"
#include "platform/runtime/mutex.h"
#include "platform/runtime/runtime.h"

namespace scrivly::onnx {
class Session;
}

namespace scrivly::murmelo {

// The sample rate of the model's output.
inline constexpr int kSampleRate = 24000;

using Samples = std::vector<float>;
using ModelLock = rt::Mutex<std::unique_ptr<onnx::Session>>;

class SpeechEngine {
 public:
  // Reads and decodes the voices file (Io, Decode), then opens the model (OnnxRuntime), all on
  // the blocking pool.
  static rt::Awaitable<Result<SpeechEngine, KokoroError>> create(std::filesystem::path model_path,
                                                                 std::filesystem::path voices_path);

  // The samples of `text` spoken by `voice`: VoiceNotFound when the voices file lacks its id,
  // G2P when the text front end fails, OnnxRuntime when a model run fails. Abandoning the call
  // (cancelling its task) stops a run in progress.
  rt::Awaitable<Result<Samples, KokoroError>> synthesize(std::string text, Voice voice) const;

  const VoiceTable& voices() const { return *voices_; }
  const std::shared_ptr<ModelLock>& model() const { return model_; }

  SpeechEngine(std::shared_ptr<ModelLock> model, std::shared_ptr<const VoiceTable> voices)
      : model_(std::move(model)), voices_(std::move(voices)) {}

 private:
  std::shared_ptr<ModelLock> model_;
  std::shared_ptr<const VoiceTable> voices_;
};

// The work of synthesize() once the pack is found: front end, tokens, one model run per piece of
// at most pack.size() tokens. ModelReleased when `model` is gone.
rt::Awaitable<Result<Samples, KokoroError>> synth(std::weak_ptr<ModelLock> model, std::string text,
                                                  std::shared_ptr<const VoicePack> pack, Voice voice);

}  // namespace scrivly::murmelo
