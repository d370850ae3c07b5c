#pragma once
// The audio queue between a read-aloud job and the audio output. The job appends one sound per
// segment to the input end; the output end is a source that the audio device's thread pulls:
// it plays the sounds in order, plays blocks of silence (512 samples, mono, 44100 per second)
// while the next sound is not there yet, signals on each sound's channel when it starts (false)
// and when it has been played to its end (true), and ends the stream once the producer has
// declared its last sound and that sound has been played.
//
// A sound's samples are let go once it has been played to its end, so memory stays bounded by
// what is queued ahead of playback; the producer keeps that short with wait_for_room().

#include <atomic>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/audio/source.h"
#include "platform/runtime/channel.h"
#include "platform/runtime/waker.h"

namespace scrivly {

// A sound's signals: false when it starts, true when it has been played to its end. Room for
// both, so neither is ever lost, however short the sound.
inline constexpr std::size_t kSoundSignalCapacity = 2;

class TTSQueueInput {
 public:
  TTSQueueInput() = default;
  TTSQueueInput(const TTSQueueInput&) = delete;
  TTSQueueInput& operator=(const TTSQueueInput&) = delete;

  // Set by the producer after its last append; never cleared.
  void set_finished() { finished_.store(true, std::memory_order_release); }
  bool finished() const { return finished_.load(std::memory_order_acquire); }

  // Sounds appended so far, and those the output has played to their end.
  std::size_t appended() const { return appended_.load(std::memory_order_acquire); }
  std::size_t played() const { return played_.load(std::memory_order_acquire); }

  // Waits until fewer than `ahead` appended sounds are still unplayed. False when the output
  // has been dropped, so nothing appended from now on would ever be heard.
  rt::Awaitable<bool> wait_for_room(std::size_t ahead);

 private:
  friend rt::Receiver<bool> append_with_signal(TTSQueueInput& input, audio::SamplesBuffer sound);
  friend class TTSQueueOutput;

  struct Entry {
    audio::SamplesBuffer sound;
    std::optional<rt::Sender<bool>> signal;
  };

  std::mutex mutex_;            // guards sounds_; held for one push or one look-up
  std::deque<Entry> sounds_;    // appended and not yet taken by the output, in order
  std::atomic<bool> finished_{false};
  std::atomic<std::size_t> appended_{0};
  std::atomic<std::size_t> played_{0};
  std::atomic<bool> output_gone_{false};
  rt::Waker room_;  // woken by the output when a sound ends or the output goes
};

// Appends a sound with a new signal channel and gives its receiver. Never waits.
rt::Receiver<bool> append_with_signal(TTSQueueInput& input, audio::SamplesBuffer sound);

class TTSQueueOutput final : public audio::Source {
 public:
  static constexpr std::size_t kFillerSamples = 512;
  static constexpr std::uint32_t kFillerRate = 44100;

  explicit TTSQueueOutput(std::shared_ptr<TTSQueueInput> input) : input_(std::move(input)) {}
  TTSQueueOutput(const TTSQueueOutput&) = delete;
  TTSQueueOutput& operator=(const TTSQueueOutput&) = delete;
  ~TTSQueueOutput() override;

  std::optional<float> next_sample() override;
  std::size_t span_length() const override;
  std::uint16_t channels() const override { return playing_sound() ? current_.channels : 1; }
  std::uint32_t sample_rate() const override { return playing_sound() ? current_.sample_rate : kFillerRate; }

  // List position of the sound playing now, or of the last one played.
  std::size_t index() const { return index_; }
  bool before_first() const { return before_first_; }

 private:
  bool playing_sound() const { return current_.samples != nullptr; }
  // The current sound or filler is used up: moves on; false at the end of the stream.
  bool advance();
  // Lets the sound just played go and tells its signal.
  void finish_current();

  std::shared_ptr<TTSQueueInput> input_;
  audio::SamplesBuffer current_;   // no samples while the filler plays
  std::size_t position_ = 0;       // read position in current_
  std::size_t filler_left_ = kFillerSamples;
  std::optional<rt::Sender<bool>> signal_;
  std::size_t index_ = 0;
  bool before_first_ = true;
};

struct TTSQueue {
  std::shared_ptr<TTSQueueInput> input;
  std::unique_ptr<TTSQueueOutput> output;
};

// A new queue: nothing appended, the output waiting for its first sound.
TTSQueue tts_queue();

}  // namespace scrivly
