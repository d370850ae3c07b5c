#pragma once
// The read-aloud job of one chapter. Each play() starts a run: a task synthesizes the segments
// from the current one on, a few sounds ahead of playback, and appends them to a new audio
// queue; for every sound that starts playing the run sends its segment's index on the event
// channel, and after the run's last sound has been played, the end marker (nullopt). A segment
// that fails to synthesize is written to standard error in the error's debug form and skipped.
// A run always ends with the marker unless it was cancelled or its output was dropped, also
// when its last segments fail or give no samples. Events arrive in playback order: one relay
// task per run takes the sounds' signals one sound after the other.
//
// Stopping: cancel token(). Starting again replaces the token without cancelling the old one,
// so cancel first; a new run resumes at the segment that was being spoken.

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/runtime/cancellation_token.h"
#include "platform/runtime/channel.h"
#include "platform/runtime/mutex.h"
#include "vocalith/chapter/segment_synthesizer.h"
#include "vocalith/queue/tts_queue.h"
#include "vocalith/segment/text_segment.h"

namespace scrivly {

// Sounds a run keeps queued ahead of playback, the one playing included.
inline constexpr std::size_t kSoundsAhead = 3;
inline constexpr std::uint32_t kSpeechSampleRate = 24000;

using SegmentEvent = std::optional<std::size_t>;  // an index, or the end marker

struct ChapterRun {
  std::unique_ptr<TTSQueueOutput> output;  // for the audio output
  rt::Receiver<SegmentEvent> events;       // capacity 1
};

class TTSChapter {
 public:
  // The text cut into segments; no run starts.
  TTSChapter(std::shared_ptr<const SegmentSynthesizer> engine, std::string_view text);

  // Starts a run from the current segment with `voice`. Call within the runtime.
  ChapterRun play(murmelo::Voice voice);

  const std::vector<TextSegment>& segments() const { return *segments_; }
  const rt::CancellationToken& token() const { return token_; }
  // The segment being spoken (the last whose sound started); 0 before any.
  rt::Awaitable<std::size_t> current() const;
  // The latest run's queue; null before the first run.
  const std::shared_ptr<TTSQueueInput>& input() const { return input_; }

 private:
  std::shared_ptr<const std::vector<TextSegment>> segments_;
  rt::CancellationToken token_;
  std::shared_ptr<rt::Mutex<std::size_t>> current_;
  std::shared_ptr<const SegmentSynthesizer> engine_;
  std::shared_ptr<TTSQueueInput> input_;
};

}  // namespace scrivly
