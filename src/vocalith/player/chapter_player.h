#pragma once
// ChapterPlayer: reads one chapter aloud on a loaded engine's output stream. It owns the
// chapter's TTSChapter job, the sink the job's sound plays on, and the task that follows the
// job's segment events; stopping (or destroying the player) stops the sink, cancels the job and
// aborts the follower.
//
//   ChapterPlayer player({.on_segment = [](const TextSegment& s) { ... }, .on_finished = [] { ... }});
//   player.start(engine, text, {.voice = voice, .speed = 1.0f, .volume = 1.0f});
//   player.toggle_pause();
//
// The callbacks run on a runtime task (not the caller's thread): on_segment when a segment's
// sound starts, on_finished when the chapter's last sound has been queued out. None runs once
// stop, start or replay has returned for the run it belongs to; so a callback must not call the
// player.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

#include "platform/runtime/task.h"
#include "vocalith/chapter/tts_chapter.h"
#include "vocalith/engine/tts_engine.h"
#include "vocalith/segment/text_segment.h"
#include "vocalith/voice/tts_voice.h"

namespace scrivly {

namespace audio {
class Sink;
}

struct PlaybackSettings {
  TTSVoice voice = kDefaultTtsVoice;
  float speed = 1.0f;
  float volume = 1.0f;
};

struct PlayerEvents {
  std::function<void(const TextSegment&)> on_segment;
  std::function<void()> on_finished;
};

class ChapterPlayer {
 public:
  explicit ChapterPlayer(PlayerEvents events);
  ChapterPlayer(const ChapterPlayer&) = delete;
  ChapterPlayer& operator=(const ChapterPlayer&) = delete;
  ~ChapterPlayer();

  // Reads `text` from its first segment, in place of what played before.
  void start(std::shared_ptr<const TTSEngine> engine, std::string_view text, const PlaybackSettings& settings);
  // Reads the current chapter again from the segment being spoken, playing (with a new voice).
  // Nothing without a chapter.
  void replay(const PlaybackSettings& settings);
  void stop();
  // Pauses or resumes the sound; false without a sink.
  bool toggle_pause();
  void set_speed_and_volume(float speed, float volume);

  bool has_chapter() const { return job_ != nullptr; }
  bool has_sink() const { return sink_ != nullptr; }
  bool is_playing() const { return playing_; }

  // Whether a run's events still reach the callbacks; closed under its mutex when the run ends.
  struct RunGate {
    std::mutex mutex;
    bool open = true;
  };

 private:
  void play_job(const PlaybackSettings& settings);

  PlayerEvents events_;
  std::shared_ptr<const TTSEngine> engine_;
  std::shared_ptr<TTSChapter> job_;
  std::unique_ptr<audio::Sink> sink_;
  std::shared_ptr<RunGate> gate_;
  std::optional<rt::JoinHandle<void>> follower_;
  bool playing_ = false;
};

}  // namespace scrivly
