#include "vocalith/chapter/tts_chapter.h"

#include <limits>

#include "platform/runtime/select.h"
#include "platform/term/stderr_lines.h"
#include "platform/runtime/task.h"
#include "vocalith/error/tts_error.h"
#include "vocalith/segment/split_text.h"

namespace scrivly {

namespace {

using Current = rt::Mutex<std::size_t>;

// One appended sound for the run's relay, or the run's regular end (no sound).
struct RelayItem {
  std::optional<rt::Receiver<bool>> signals;
  std::size_t index = 0;
};

// Turns the run's sound signals into segment events, sound after sound in playback order, and
// keeps `current` up to date. After the regular end, once every sound before it has been played,
// it sends the end marker.
rt::Awaitable<void> relay_playback_signals(rt::Receiver<RelayItem> sounds, rt::Sender<SegmentEvent> events,
                                           std::shared_ptr<Current> current) {
  while (std::optional<RelayItem> item = co_await sounds.recv()) {
    if (!item->signals) {
      (void)co_await events.send(SegmentEvent());  // a closed channel is ignored
      co_return;
    }
    while (std::optional<bool> signal = co_await item->signals->recv()) {
      if (*signal) break;  // played to its end: nothing follows
      (void)co_await events.send(SegmentEvent(item->index));
      auto guard = co_await current->lock();
      *guard = item->index;
    }
  }
}

// Printed, not shown: the job goes on with the next segment. Held while the terminal is taken
// over, so that it does not land on the screen.
void report_failed_segment(const murmelo::KokoroError& error) { term::write_stderr_line(TtsError(error).debug()); }

rt::Awaitable<void> synthesize_chapter(std::shared_ptr<const std::vector<TextSegment>> segments, murmelo::Voice voice,
                                       std::shared_ptr<Current> current, rt::CancellationToken token,
                                       std::shared_ptr<const SegmentSynthesizer> engine,
                                       std::shared_ptr<TTSQueueInput> input, rt::Sender<SegmentEvent> events) {
  std::size_t start = 0;
  {
    auto guard = co_await current->lock();
    start = *guard;
  }
  const std::size_t count = start < segments->size() ? segments->size() - start : 0;
  // The relay gets each sound as it is appended; synthesis never waits for it.
  auto [relay_sender, relay_receiver] = rt::channel<RelayItem>(std::numeric_limits<std::size_t>::max());
  rt::spawn(relay_playback_signals(std::move(relay_receiver), std::move(events), current));
  for (std::size_t local = 0; local < count; ++local) {
    // Synthesis stays a few sounds ahead of playback; nobody hears a dropped output.
    // Named locals, not temporaries inside the co_await expressions (g++ 12).
    auto cancelled = token.cancelled();
    auto wait = input->wait_for_room(kSoundsAhead);
    auto room_race = rt::select(std::move(cancelled), std::move(wait));
    auto room = co_await std::move(room_race);
    if (room.index() == 0 || !std::get<1>(room)) co_return;
    const TextSegment& segment = (*segments)[start + local];
    auto stop = token.cancelled();
    auto synthesis = engine->synthesize(segment.text, voice);
    auto race = rt::select(std::move(stop), std::move(synthesis));
    auto outcome = co_await std::move(race);
    if (outcome.index() == 0) co_return;
    Result<murmelo::Samples, murmelo::KokoroError>& samples = std::get<1>(outcome);
    if (!samples.ok()) {
      report_failed_segment(samples.error());
      continue;
    }
    if (samples->empty()) continue;  // nothing to play
    rt::Receiver<bool> signals =
        append_with_signal(*input, audio::mono_samples(std::move(samples).value(), kSpeechSampleRate));
    if (local + 1 == count) input->set_finished();
    (void)relay_sender.try_send(RelayItem{std::move(signals), start + local});
  }
  // Also when the last segments failed or were silent: the stream ends and the marker follows.
  input->set_finished();
  (void)relay_sender.try_send(RelayItem{});
}

}  // namespace

TTSChapter::TTSChapter(std::shared_ptr<const SegmentSynthesizer> engine, std::string_view text)
    : segments_(std::make_shared<const std::vector<TextSegment>>(split_text(text, 0, 0))),
      current_(std::make_shared<Current>(0)),
      engine_(std::move(engine)) {}

ChapterRun TTSChapter::play(murmelo::Voice voice) {
  TTSQueue queue = tts_queue();
  input_ = queue.input;
  auto [sender, receiver] = rt::channel<SegmentEvent>(1);
  token_ = rt::CancellationToken();  // the previous run's token is released, not cancelled
  rt::spawn(synthesize_chapter(segments_, voice, current_, token_, engine_, queue.input, std::move(sender)));
  return ChapterRun{std::move(queue.output), std::move(receiver)};
}

rt::Awaitable<std::size_t> TTSChapter::current() const {
  auto current = current_;
  auto guard = co_await current->lock();
  co_return *guard;
}

}  // namespace scrivly
