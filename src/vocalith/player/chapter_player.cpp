/*
 * Ties together a chapter's synthesis job, the sink that plays its queue and a task that turns
 * segment events into callbacks. Each run gets its own gate, which the follower checks under a
 * mutex before a callback. Ending a run closes that gate first, so late events go nowhere even if
 * the follower is still running.
 */
#include "vocalith/player/chapter_player.h"

#include <mutex>
#include <utility>
#include <vector>

#include "platform/audio/sink.h"

namespace scrivly {

namespace {

// Takes its own copy of the segments, so it doesn't depend on the job staying alive.
rt::Awaitable<void> follow_segments(std::vector<TextSegment> segments, rt::Receiver<SegmentEvent> events,
                                    PlayerEvents on, std::shared_ptr<ChapterPlayer::RunGate> gate) {
  for (;;) {
    auto receiving = events.recv();
    std::optional<SegmentEvent> event = co_await std::move(receiving);
    if (!event) co_return;
    // Held during the callback, so close_gate waits for one in progress. It is released before the
    // next receive and thus never held across a co_await.
    std::lock_guard lock(gate->mutex);
    if (!gate->open) co_return;  // the run was stopped or replaced: its last events are stale
    if (*event && **event < segments.size()) {
      if (on.on_segment) on.on_segment(segments[**event]);
    } else if (!*event) {
      if (on.on_finished) on.on_finished();
    }
  }
}

void close_gate(const std::shared_ptr<ChapterPlayer::RunGate>& gate) {
  if (!gate) return;
  std::lock_guard lock(gate->mutex);
  gate->open = false;
}

}  // namespace

ChapterPlayer::ChapterPlayer(PlayerEvents events) : events_(std::move(events)) {}

ChapterPlayer::~ChapterPlayer() { stop(); }

void ChapterPlayer::start(std::shared_ptr<const TTSEngine> engine, std::string_view text, const PlaybackSettings& settings) {
  // Ends the old sink and job while the engine whose stream they use is still held.
  stop();
  engine_ = std::move(engine);
  job_ = std::make_shared<TTSChapter>(engine_->engine, text);
  play_job(settings);
}

void ChapterPlayer::replay(const PlaybackSettings& settings) {
  if (!job_) return;
  // Must come before play_job, because play() replaces the token and the old run could no longer
  // be cancelled.
  job_->token().cancel();
  play_job(settings);
}

void ChapterPlayer::play_job(const PlaybackSettings& settings) {
  close_gate(gate_);
  if (follower_) follower_->abort();
  ChapterRun run = job_->play(model_voice(settings.voice));
  gate_ = std::make_shared<RunGate>();
  follower_.emplace(rt::spawn(follow_segments(job_->segments(), std::move(run.events), events_, gate_)));
  auto sink = std::make_unique<audio::Sink>(*engine_->stream);
  sink->append(std::move(run.output));
  sink->set_speed(settings.speed);
  sink->set_volume(settings.volume);
  sink_ = std::move(sink);  // the old sink stops as it goes
  // The new sink starts unpaused, so a replay also ends a pause.
  playing_ = true;
}

void ChapterPlayer::stop() {
  close_gate(gate_);
  gate_.reset();
  if (sink_) sink_->stop();
  sink_.reset();
  // Cancelled before the reset, since the token is reached through the job.
  if (job_) job_->token().cancel();
  job_.reset();
  if (follower_) follower_->abort();
  follower_.reset();
  playing_ = false;
}

bool ChapterPlayer::toggle_pause() {
  if (!sink_) return false;
  if (playing_) {
    sink_->pause();
  } else {
    sink_->play();
  }
  playing_ = !playing_;
  return true;
}

void ChapterPlayer::set_speed_and_volume(float speed, float volume) {
  // Without a sink the values are not kept; the next start brings its own settings.
  if (!sink_) return;
  sink_->set_speed(speed);
  sink_->set_volume(volume);
}

}  // namespace scrivly
