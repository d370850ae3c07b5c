#pragma once
// What a read-aloud job needs of a speech engine: the mono samples (24000 per second) of one
// segment's text in one voice. The loaded SpeechEngine is one; tests use their own.

#include <memory>
#include <string>

#include "murmelo/engine/speech_engine.h"

namespace scrivly {

class SegmentSynthesizer {
 public:
  virtual ~SegmentSynthesizer() = default;
  // Abandoning the call stops the synthesis.
  virtual rt::Awaitable<Result<murmelo::Samples, murmelo::KokoroError>> synthesize(std::string text,
                                                                                 murmelo::Voice voice) const = 0;
};

// The loaded engine as a job's synthesizer; it shares the engine's session and voices.
std::shared_ptr<const SegmentSynthesizer> engine_synthesizer(murmelo::SpeechEngine engine);

}  // namespace scrivly
