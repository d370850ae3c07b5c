#pragma once
// A synthesizer for read-aloud tests: every segment is 2400 samples (a tenth of a second at
// 24 kHz); it notes the voices it was asked for.

#include <mutex>
#include <string>
#include <vector>

#include "vocalith/chapter/segment_synthesizer.h"

namespace scrivly::testing {

class ToneSynthesizer final : public SegmentSynthesizer {
 public:
  rt::Awaitable<Result<murmelo::Samples, murmelo::KokoroError>> synthesize(std::string,
                                                                         murmelo::Voice voice) const override {
    {
      std::lock_guard lock(mutex_);
      voices_.push_back(voice);
    }
    co_return murmelo::Samples(2400, 0.25f);
  }
  std::vector<murmelo::Voice> voices() const {
    std::lock_guard lock(mutex_);
    return voices_;
  }

 private:
  mutable std::mutex mutex_;
  mutable std::vector<murmelo::Voice> voices_;
};

}  // namespace scrivly::testing
