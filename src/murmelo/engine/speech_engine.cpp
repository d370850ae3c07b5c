#include "murmelo/engine/speech_engine.h"

namespace scrivly::murmelo {

rt::Awaitable<Result<SpeechEngine, KokoroError>> SpeechEngine::create(std::filesystem::path,
                                                                      std::filesystem::path) {
  co_return err(KokoroError(OrtFault{1, "speech engine not available"}));
}

rt::Awaitable<Result<Samples, KokoroError>> SpeechEngine::synthesize(std::string, Voice voice) const {
  co_return err(KokoroError::voice_not_found(std::string(voice_name(voice))));
}

}  // namespace scrivly::murmelo
