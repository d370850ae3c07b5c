/*
 * Adapts a speech engine to the SegmentSynthesizer interface, so that callers hold the interface
 * and never name the adapter class.
 */
#include "vocalith/chapter/segment_synthesizer.h"

namespace scrivly {

namespace {

class EngineSynthesizer final : public SegmentSynthesizer {
 public:
  explicit EngineSynthesizer(murmelo::SpeechEngine engine) : engine_(std::move(engine)) {}
  rt::Awaitable<Result<murmelo::Samples, murmelo::KokoroError>> synthesize(std::string text,
                                                                         murmelo::Voice voice) const override {
    // Not a coroutine itself: the engine's own awaitable, with its result or error, goes to the
    // caller unchanged.
    return engine_.synthesize(std::move(text), voice);
  }

 private:
  murmelo::SpeechEngine engine_;
};

}  // namespace

std::shared_ptr<const SegmentSynthesizer> engine_synthesizer(murmelo::SpeechEngine engine) {
  return std::make_shared<EngineSynthesizer>(std::move(engine));
}

}  // namespace scrivly
