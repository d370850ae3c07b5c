/*
 * Sums the sinks into one buffer. A stopped sink is not removed by its owner but dropped here, on
 * the next fill.
 */
#include "platform/audio/mixer.h"

#include <algorithm>

namespace scrivly::audio {

void Mixer::add(std::shared_ptr<detail::SinkState> sink) {
  std::lock_guard lock(mutex_);
  sinks_.push_back(std::move(sink));
}

void Mixer::fill(float* out, std::size_t frames) {
  std::fill(out, out + frames * format_.channels, 0.0f);
  // Declared before the lock, so it is destroyed after the unlock: freeing the last reference to a
  // sink's state never happens while the mutex is held.
  std::vector<std::shared_ptr<detail::SinkState>> released;
  std::lock_guard lock(mutex_);
  for (auto it = sinks_.begin(); it != sinks_.end();) {
    if ((*it)->stopped.load(std::memory_order_acquire)) {
      released.push_back(std::move(*it));
      it = sinks_.erase(it);
      continue;
    }
    (*it)->mix_into(out, frames, format_.channels);
    ++it;
  }
}

}  // namespace scrivly::audio
