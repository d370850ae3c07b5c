/*
 * Checks reading aloud on a two-line chapter with a tone synthesizer and an output stream that has
 * no device behind it. Sound advances only when a test pulls frames from the stream's mixer, so
 * playback, the highlight and the end of the chapter all follow the test's own clock. The engine
 * slot and the settings live in probe_, shared with the mounted page; tests write to them to
 * imitate a finished load or a changed setting. Pulling has to alternate with running the
 * terminal, or the page would not react to what was played.
 */
#include "pages/read_novel/tts/read_aloud.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "pages/read_novel/read_content.h"
#include "pages/read_novel/tts/tts_host.h"
#include "platform/ui/headless.h"
#include "support/screen.h"
#include "vocalith/engine/tts_engine.h"
#include "vocalith/error/tts_error.h"
#include "vocalith/support/tone_synthesizer.h"

namespace scrivly {
namespace {

using Code = term::KeyCode;

using testing::ToneSynthesizer;

// Two lines make two spoken segments. Inside the border they stand on screen rows 1 and 2, the
// rows that highlighted() is asked about.
constexpr const char* kChapter = "第一行文字\n第二行文字\n";

class ReadAloudTest : public ::testing::Test {
 protected:
  // Mounts the page first, then writes auto-play, then fills the engine slot. In this order the
  // setting is already in place when the engine arrives, which is the moment playback may start by
  // itself.
  void show(bool engine_loaded, bool auto_play, std::shared_ptr<const TtsError> load_error = nullptr) {
    auto_play_ = auto_play;
    term_.emplace(
        [this] {
          return ui::component<testing::TtsHost>(
              {.probe = &probe_, .child = [this] {
                 return ui::component<ReadContent>({.content = std::make_shared<const std::string>(text_),
                                                    .chapter_name = "第一章",
                                                    .next_chapter = [this] { ++next_chapters_; },
                                                    .width = 40,
                                                    .height = 10,
                                                    .is_active = true,
                                                    .show_error = [this](AppError e) { shown_errors_.push_back(e.debug()); }});
               }});
        },
        40, 10);
    probe_.config.write([&](TTSConfig& c) { c.auto_play = auto_play; });
    if (engine_loaded) probe_.engine.set(TtsEngineSlot{engine_});
    if (load_error) probe_.engine.set(TtsEngineSlot{.engine = nullptr, .load_error = std::move(load_error)});
    term_->settle();
  }
  // Lets the output device take `frames` frames.
  void pull(std::size_t frames) {
    // The stream has one channel, so one float per frame is enough.
    std::vector<float> buffer(frames);
    stream_->mixer().fill(buffer.data(), frames);
  }
  // Each round takes 480 frames, 20 ms of sound at 24000 Hz, so 300 rounds cover 6 seconds before
  // it gives up. `done` is asked after a pull, so at least one block is played even if it held
  // from the start.
  bool pull_until(const std::function<bool()>& done) {
    for (int i = 0; i < 300; ++i) {
      pull(480);
      term_->run_for(std::chrono::milliseconds(5));
      if (done()) return true;
    }
    return false;
  }
  // The status is on the bottom line of the 10-row page.
  std::string status() const { return term_->lines()[9]; }
  // Whether the cell at (x, y) shows the spoken-segment highlight.
  bool highlighted(std::uint16_t x, std::uint16_t y) const {
    // Goes by the foreground colour alone, so text drawn in the theme's success colour for another
    // reason would count too.
    return term_->buffer().cell(x, y)->fg == default_theme().colors.successColor;
  }

  std::shared_ptr<audio::OutputStream> stream_ =
      std::make_shared<audio::OutputStream>(audio::OutputStream::detached({.sample_rate = 24000, .channels = 1}));
  std::shared_ptr<ToneSynthesizer> synthesizer_ = std::make_shared<ToneSynthesizer>();
  // Shares stream_ and synthesizer_ with the fixture, and so must be declared after both. The
  // tests can pull from the same mixer the engine plays into and read which voices were asked for.
  std::shared_ptr<const TTSEngine> engine_ = std::make_shared<const TTSEngine>(TTSEngine{stream_, synthesizer_});
  std::string text_ = kChapter;
  bool auto_play_ = false;
  int next_chapters_ = 0;
  std::vector<std::string> shown_errors_;
  testing::TtsProbe probe_;
  std::optional<ui::HeadlessTerminal> term_;
};

TEST_F(ReadAloudTest, WithoutAnEngineTheKeyDoesNothing) {
  show(false, true);
  term_->press_char('p');
  EXPECT_TRUE(shown_errors_.empty());
  EXPECT_NE(status().find("按 p 播放/暂停"), std::string::npos) << status();
  // 4800 frames are 200 ms of sound, time enough for a highlight to show had the key started
  // anything.
  pull(4800);
  term_->run_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(highlighted(1, 1));
}

TEST_F(ReadAloudTest, AfterAFailedLoadTheKeyShowsTheLoadError) {
  show(false, true, std::make_shared<const TtsError>(audio::AudioError{"no device"}));
  EXPECT_TRUE(shown_errors_.empty()) << "nothing is shown before the key";
  term_->press_char('p');
  EXPECT_EQ(shown_errors_, std::vector<std::string>{"General(AudioOutput(AudioError(\"no device\")))"});
  EXPECT_NE(status().find("按 p 播放/暂停"), std::string::npos) << status();
  term_->press_char('p');
  // The stored error is shown again on each press, not only on the first.
  EXPECT_EQ(shown_errors_.size(), 2u);
}

TEST_F(ReadAloudTest, PPlaysAndPausesAndTheHighlightFollowsTheSound) {
  show(true, false);
  EXPECT_NE(status().find("按 p 播放/暂停"), std::string::npos) << "auto-play is off";
  term_->press_char('p');
  EXPECT_NE(status().find("播放中: 播放速度1 / 音量1"), std::string::npos) << status();
  ASSERT_TRUE(pull_until([&] { return highlighted(1, 1); })) << term_->text();
  EXPECT_FALSE(highlighted(1, 2));
  ASSERT_TRUE(pull_until([&] { return highlighted(1, 2); })) << "the highlight moves to the second line";
  EXPECT_FALSE(highlighted(1, 1));

  term_->press_char('p');
  EXPECT_NE(status().find("按 p 播放/暂停"), std::string::npos);
  EXPECT_FALSE(highlighted(1, 2)) << "no highlight while paused";
  term_->press_char('p');
  EXPECT_NE(status().find("播放中"), std::string::npos);
}

TEST_F(ReadAloudTest, AutoPlayStartsAtOnceAndMovesOnAtTheEnd) {
  show(true, true);
  EXPECT_NE(status().find("播放中"), std::string::npos) << status();
  ASSERT_TRUE(pull_until([&] { return next_chapters_ == 1; }));
  // Keeps the page running after the end so that a repeated move would be counted.
  term_->run_for(std::chrono::milliseconds(50));
  EXPECT_EQ(next_chapters_, 1) << "one move per chapter end";
}

TEST_F(ReadAloudTest, WithAutoPlayOffTheEndWaitsUntilAutoPlayIsSwitchedOn) {
  show(true, false);
  term_->press_char('p');
  // The condition never holds, so all 300 rounds run and the result is dropped on purpose.
  pull_until([] { return false; });  // the whole chapter and more
  EXPECT_EQ(next_chapters_, 0);
  // No key follows: switching the setting on is itself enough to move on from a chapter that has
  // already ended.
  probe_.config.write([](TTSConfig& c) { c.auto_play = true; });
  term_->settle();
  EXPECT_EQ(next_chapters_, 1);
}

TEST_F(ReadAloudTest, AChangedVoiceReplaysTheSpokenSegmentAlsoWhenPaused) {
  show(true, false);
  term_->press_char('p');
  ASSERT_TRUE(pull_until([&] { return highlighted(1, 1); }));
  term_->press_char('p');  // paused
  probe_.config.write([](TTSConfig& c) { c.voice = TTSVoice::Zm009; });
  term_->settle();
  EXPECT_NE(status().find("播放中"), std::string::npos) << "playing again";
  ASSERT_TRUE(pull_until([&] {
    const auto voices = synthesizer_->voices();
    // The synthesizer lists the voices it was asked for, in order, so the new voice at the end
    // proves that text was synthesized again. The empty check has to come before back().
    return !voices.empty() && voices.back() == model_voice(TTSVoice::Zm009);
  }));
  EXPECT_TRUE(highlighted(1, 1)) << "from the segment that was being spoken";
}

TEST_F(ReadAloudTest, VolumeKeysShowInTheStatusWhilePlaying) {
  show(true, false);
  term_->press_char('p');
  term_->press_char('+');
  term_->press_char('+');
  // Two steps of a tenth from volume 1 give 1.2, and the status follows without restarting
  // playback.
  EXPECT_NE(status().find("播放中: 播放速度1 / 音量1.2"), std::string::npos) << status();
}

}  // namespace
}  // namespace scrivly
