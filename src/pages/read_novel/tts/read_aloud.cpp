/*
 * Connects one chapter player, kept across renders, to the shown text, the read-aloud settings and
 * the engine. The player's events write state cells, and the renders that follow act on them,
 * moving to the next chapter when one ends. The effects depend on their order: a new text first
 * stops the player, then speed and volume are applied, then reading may start by itself, and last
 * a changed voice replays. The returned toggle works on the same player and cells.
 */
#include "pages/read_novel/tts/read_aloud.h"

#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "app_base/states/app_states.h"
#include "cache/tts_config.h"
#include "vocalith/engine/tts_engine.h"
#include "vocalith/player/chapter_player.h"

namespace scrivly {

namespace {

// Copied into the toggle handler; the player and the text sit behind shared pointers, so a copy
// kept from an earlier render still reaches the current ones.
struct ReadAloudCells {
  std::shared_ptr<ChapterPlayer> player;
  std::shared_ptr<SharedText> text;  // the shown text, for a chapter started by a key
  ui::State<bool> is_playing;
  ui::State<std::optional<TextSegment>> spoken_segment;
  ui::State<bool> chapter_finished;
  TtsConfigState config;
  TtsEngineState engine;
};

PlaybackSettings playback_settings(const TtsConfigState& config) {
  return config.read([](const TTSConfig& c) { return PlaybackSettings{c.voice, c.speed, c.volume}; });
}

// Settings are read at the moment of starting, so a voice or speed chosen while nothing was
// playing applies here.
void start_reading(ReadAloudCells& cells, std::shared_ptr<const TTSEngine> engine, const std::string& text) {
  cells.player->start(std::move(engine), text, playback_settings(cells.config));
  cells.is_playing.set(true);
}

void toggle_playback(ReadAloudCells& cells, const ui::Handler<void(AppError)>& show_error) {
  // Without a sink there is nothing to pause, so the key starts the chapter.
  if (!cells.player->has_sink()) {
    const TtsEngineSlot slot = cells.engine.get();
    if (!slot.engine) {
      // With neither an engine nor a load error the key does nothing.
      if (slot.load_error) show_error(AppError::general(slot.load_error->debug()));
      return;
    }
    start_reading(cells, slot.engine, *cells.text ? **cells.text : std::string{});
    return;
  }
  cells.player->toggle_pause();
  // The flag is read back from the player rather than flipped, so it shows what the player really
  // does.
  cells.is_playing.set(cells.player->is_playing());
}

}  // namespace

ReadAloud use_read_aloud(ui::Hooks& hooks, const SharedText& text, ContentKey text_key,
                         const ui::Handler<void()>& next_chapter, ui::Handler<void(AppError)> show_error) {
  // These two cells are made ahead of the others because the player's event handlers capture them.
  ui::State<std::optional<TextSegment>> spoken_segment = hooks.use_state(std::optional<TextSegment>{});
  ui::State<bool> chapter_finished = hooks.use_state(false);
  ReadAloudCells cells{
      .player = hooks.use_ref_with([&] {
        return std::make_shared<ChapterPlayer>(PlayerEvents{
            .on_segment = [spoken_segment](const TextSegment& segment) mutable { spoken_segment.set(segment); },
            .on_finished = [chapter_finished]() mutable { chapter_finished.set(true); }});
      }),
      .text = hooks.use_ref_with([] { return std::make_shared<SharedText>(); }),
      .is_playing = hooks.use_state(false),
      .spoken_segment = spoken_segment,
      .chapter_finished = chapter_finished,
      .config = hooks.use_context<TtsConfigState>(),
      .engine = hooks.use_context<TtsEngineState>(),
  };
  hooks.use_on_unmount([player = cells.player] { player->stop(); });

  const auto [auto_play, voice, speed, volume] =
      cells.config.read([](const TTSConfig& c) { return std::tuple(c.auto_play, c.voice, c.speed, c.volume); });
  const std::shared_ptr<const TTSEngine> engine = cells.engine.get().engine;

  // The end of a chapter moves on while auto-play is on.
  if (cells.chapter_finished.get() && auto_play) {
    // Cleared before moving on, so that one chapter end causes one move.
    cells.chapter_finished.set(false);
    next_chapter();
  }

  // Keyed by the content key, not the text itself. It has to run before the auto-start effect,
  // which does nothing while the player has a chapter.
  hooks.use_effect(text_key, [&] {
    cells.player->stop();
    *cells.text = text;
    cells.is_playing.set(false);
  });

  // Joins both numbers into one key, such as "1.000000-0.500000"; six decimals are ample to tell
  // steps of a tenth apart.
  const std::string speed_volume = std::to_string(speed) + "-" + std::to_string(volume);
  hooks.use_effect(speed_volume, [&] { cells.player->set_speed_and_volume(speed, volume); });

  // Auto-start: a new text, or the engine arriving.
  hooks.use_effect(std::pair(text_key, engine != nullptr), [&] {
    // Auto-play is checked here but is not in the key, so switching it on does not start reading
    // by itself. A chapter the player already has is left alone.
    if (!engine || !auto_play || cells.player->has_chapter()) return;
    start_reading(cells, engine, text ? *text : std::string{});
  });

  // A committed voice replays the chapter from the segment being spoken.
  hooks.use_effect(voice, [&] {
    // With no chapter in the player a new voice just stays in the settings until the next start.
    if (!engine || !cells.player->has_chapter()) return;
    cells.player->replay(playback_settings(cells.config));
    // A chapter that was paused counts as playing again after the replay.
    cells.is_playing.set(true);
  });

  // The flag and the segment are this render's values, while the toggle reads the cells when it is
  // called.
  return ReadAloud{.is_playing = cells.is_playing.get(),
                   .spoken_segment = cells.spoken_segment.get(),
                   .toggle = [cells, show_error = std::move(show_error)]() mutable { toggle_playback(cells, show_error); }};
}

}  // namespace scrivly
