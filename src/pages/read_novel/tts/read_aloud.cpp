#include "pages/read_novel/tts/read_aloud.h"

#include <functional>
#include <tuple>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "app_base/states/app_states.h"
#include "cache/tts_config.h"
#include "platform/audio/sink.h"
#include "platform/runtime/task.h"
#include "vocalith/chapter/tts_chapter.h"
#include "vocalith/engine/tts_engine.h"

namespace scrivly {

namespace {

// What the pane's renders, keys and effects share on the application task.
struct Playback {
  SharedText text;  // the shown text, for a job started by a key
  std::shared_ptr<TTSChapter> job;
  std::unique_ptr<audio::Sink> sink;
};

struct ReadAloudCells {
  std::shared_ptr<Playback> playback;
  ui::State<bool> is_playing;
  ui::State<std::optional<TextSegment>> spoken_segment;
  ui::State<bool> chapter_finished;
  TtsConfigState config;
  TtsEngineState engine;
};

rt::Awaitable<void> follow_spoken_segment(std::vector<TextSegment> segments, rt::Receiver<SegmentEvent> events,
                                          ui::State<std::optional<TextSegment>> spoken_segment,
                                          ui::State<bool> chapter_finished) {
  for (;;) {
    auto receiving = events.recv();
    std::optional<SegmentEvent> event = co_await std::move(receiving);
    if (!event) co_return;
    if (*event && **event < segments.size()) {
      spoken_segment.set(segments[**event]);
    } else if (!*event) {
      chapter_finished.set(true);
    }
  }
}

void start_playback(ReadAloudCells& cells, std::shared_ptr<TTSChapter> job, const TTSEngine& engine) {
  const auto [voice, speed, volume] =
      cells.config.read([](const TTSConfig& c) { return std::tuple(c.voice, c.speed, c.volume); });
  ChapterRun run = job->play(model_voice(voice));
  rt::spawn(follow_spoken_segment(job->segments(), std::move(run.events), cells.spoken_segment, cells.chapter_finished));
  auto sink = std::make_unique<audio::Sink>(*engine.stream);
  sink->append(std::move(run.output));
  sink->set_speed(speed);
  sink->set_volume(volume);
  cells.is_playing.set(true);
  cells.playback->sink = std::move(sink);  // the old sink stops as it goes
  cells.playback->job = std::move(job);
}

void stop_playback(Playback& playback) {
  if (playback.sink) playback.sink->stop();
  playback.sink.reset();
  if (playback.job) playback.job->token().cancel();
  playback.job.reset();
}

void toggle_playback(ReadAloudCells& cells, const ui::Handler<void(AppError)>& show_error) {
  Playback& playback = *cells.playback;
  if (!playback.sink) {
    const TtsEngineSlot slot = cells.engine.get();
    const std::shared_ptr<const TTSEngine>& engine = slot.engine;
    if (!engine) {
      if (slot.load_error) show_error(AppError::general(slot.load_error->debug()));
      return;
    }
    start_playback(cells, std::make_shared<TTSChapter>(engine->engine, *playback.text), *engine);
    return;
  }
  const bool playing = cells.is_playing.get();
  if (playing) {
    playback.sink->pause();
  } else {
    playback.sink->play();
  }
  cells.is_playing.set(!playing);
}

}  // namespace

ReadAloud use_read_aloud(ui::Hooks& hooks, const SharedText& text, ContentKey text_key,
                         const ui::Handler<void()>& next_chapter, ui::Handler<void(AppError)> show_error) {
  ReadAloudCells cells{
      .playback = hooks.use_ref_with([] { return std::make_shared<Playback>(); }),
      .is_playing = hooks.use_state(false),
      .spoken_segment = hooks.use_state(std::optional<TextSegment>{}),
      .chapter_finished = hooks.use_state(false),
      .config = hooks.use_context<TtsConfigState>(),
      .engine = hooks.use_context<TtsEngineState>(),
  };
  hooks.use_on_unmount([playback = cells.playback] { stop_playback(*playback); });

  const auto [auto_play, voice, speed, volume] =
      cells.config.read([](const TTSConfig& c) { return std::tuple(c.auto_play, c.voice, c.speed, c.volume); });
  const std::shared_ptr<const TTSEngine> engine = cells.engine.get().engine;

  // The end of a chapter moves on while auto-play is on.
  if (cells.chapter_finished.get() && auto_play) {
    cells.chapter_finished.set(false);
    next_chapter();
  }

  hooks.use_effect(text_key, [&] {
    stop_playback(*cells.playback);
    cells.playback->text = text;
    cells.is_playing.set(false);
  });

  const std::string speed_volume = std::to_string(speed) + "-" + std::to_string(volume);
  hooks.use_effect(speed_volume, [&] {
    if (!cells.playback->sink) return;
    cells.playback->sink->set_speed(speed);
    cells.playback->sink->set_volume(volume);
  });

  // Auto-start: a new text, or the engine arriving.
  hooks.use_effect(std::pair(text_key, engine != nullptr), [&] {
    if (!engine || !auto_play || cells.playback->job) return;
    start_playback(cells, std::make_shared<TTSChapter>(engine->engine, *text), *engine);
  });

  // A committed voice replays the job from the segment being spoken.
  hooks.use_effect(voice, [&] {
    if (!engine || !cells.playback->job) return;
    cells.playback->job->token().cancel();
    start_playback(cells, cells.playback->job, *engine);
  });

  return ReadAloud{.is_playing = cells.is_playing.get(),
                   .spoken_segment = cells.spoken_segment.get(),
                   .toggle = [cells, show_error = std::move(show_error)]() mutable { toggle_playback(cells, show_error); }};
}

}  // namespace scrivly
