/*
 * Hands sounds from a producer to the thread that pulls samples one by one. append_with_signal()
 * lists a sound with its sender under the mutex; next_sample() reads the current sound or silence
 * and, once that is used up, calls advance(), which closes the old sound through finish_current()
 * before it takes the next. The appended and played counts let wait_for_room() hold the producer
 * back, and destroying the output wakes it for good.
 */
#include "vocalith/queue/tts_queue.h"

namespace scrivly {

rt::Awaitable<bool> TTSQueueInput::wait_for_room(std::size_t ahead) {
  while (true) {
    if (output_gone_.load(std::memory_order_acquire)) co_return false;
    // The sound playing now still counts as unplayed. With `ahead` 2, three appended and one
    // played leave 2, so the producer waits; one more played leaves 1 and it goes on.
    if (appended() - played() < ahead) co_return true;
    co_await room_.wait();
  }
}

rt::Receiver<bool> append_with_signal(TTSQueueInput& input, audio::SamplesBuffer sound) {
  auto [sender, receiver] = rt::channel<bool>(kSoundSignalCapacity);
  {
    std::lock_guard lock(input.mutex_);
    input.sounds_.push_back(TTSQueueInput::Entry{std::move(sound), std::move(sender)});
    input.appended_.fetch_add(1, std::memory_order_release);
  }
  return std::move(receiver);
}

TTSQueue tts_queue() {
  auto input = std::make_shared<TTSQueueInput>();
  auto output = std::make_unique<TTSQueueOutput>(input);
  return TTSQueue{std::move(input), std::move(output)};
}

TTSQueueOutput::~TTSQueueOutput() {
  input_->output_gone_.store(true, std::memory_order_release);
  input_->room_.wake();
}

std::optional<float> TTSQueueOutput::next_sample() {
  // Loops because a sound may have no samples: advance() makes it current, the position check
  // fails at once, and the next advance() finishes it.
  while (true) {
    if (playing_sound()) {
      if (position_ < current_.size()) return (*current_.samples)[position_++];
    } else if (filler_left_ > 0) {
      --filler_left_;
      return 0.0f;
    }
    if (!advance()) return std::nullopt;
  }
}

std::size_t TTSQueueOutput::span_length() const {
  if (playing_sound() && current_.size() > 0) return current_.size();
  if (!playing_sound() && filler_left_ > 0) return filler_left_;
  return kFillerSamples;
}

void TTSQueueOutput::finish_current() {
  if (playing_sound()) {
    current_ = audio::SamplesBuffer{};  // its samples go now
    input_->played_.fetch_add(1, std::memory_order_release);
    input_->room_.wake();
  }
  if (signal_) {
    (void)signal_->try_send(true);
    signal_.reset();
  }
}

bool TTSQueueOutput::advance() {
  finish_current();
  // The flag is read before the list: the producer appends before it sets it, so a set flag
  // here means every sound of the job is already in the list.
  const bool finished = input_->finished();
  std::unique_lock lock(input_->mutex_);
  if (!input_->sounds_.empty()) {
    TTSQueueInput::Entry entry = std::move(input_->sounds_.front());
    input_->sounds_.pop_front();
    lock.unlock();
    if (!before_first_) ++index_;
    before_first_ = false;
    current_ = std::move(entry.sound);
    // A null pointer means that filler is playing. An empty vector keeps a sound without samples a
    // sound, so finish_current() still counts it as played.
    if (current_.samples == nullptr) current_.samples = std::make_shared<const std::vector<float>>();
    position_ = 0;
    signal_ = std::move(entry.signal);
    if (signal_) (void)signal_->try_send(false);
    return true;
  }
  lock.unlock();
  if (finished) return false;
  current_ = audio::SamplesBuffer{};
  filler_left_ = kFillerSamples;
  return true;
}

}  // namespace scrivly
