/*
 * Plays short chapters through a ChapterPlayer while the tests take the place of the output
 * device, so a chapter gets only as far as the frames they pull from the mixer. ToneSynthesizer
 * gives a constant non-zero tone of 2400 samples for a segment, which lets a pull tell sound from
 * silence. The player's callbacks land in a Reports object from another thread, so the tests poll
 * it with short sleeps instead of expecting an answer right after a pull.
 */
#include "vocalith/player/chapter_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/output_stream.h"
#include "vocalith/support/tone_synthesizer.h"

namespace scrivly {
namespace {

using namespace std::chrono_literals;

// Two lines make two segments, 4800 samples in all, so a test can stop, pause or replay between
// the first report and the second.
constexpr const char* kChapter = "第一行文字\n第二行文字\n";

// What the player reported, from its runtime task.
class Reports {
 public:
  // The callbacks hold a bare `this`, so a Reports must outlive the player it is given to. The
  // tests keep to that by declaring the player after it, or by using the fixture's member with a
  // local player.
  PlayerEvents events() {
    return {.on_segment =
                [this](const TextSegment& segment) {
                  std::lock_guard lock(mutex_);
                  segments_.push_back(segment.text);
                },
            .on_finished =
                [this] {
                  std::lock_guard lock(mutex_);
                  ++finished_;
                }};
  }
  // Hands out a copy made under the lock, because the runtime task may append while the test is
  // still comparing.
  std::vector<std::string> segments() const {
    std::lock_guard lock(mutex_);
    return segments_;
  }
  int finished() const {
    std::lock_guard lock(mutex_);
    return finished_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> segments_;
  int finished_ = 0;
};

class ChapterPlayerTest : public ::testing::Test {
 protected:
  // Lets the output device take `frames` frames; true when any of them holds sound.
  bool pull(std::size_t frames) {
    std::vector<float> buffer(frames);
    stream_->mixer().fill(buffer.data(), frames);
    return std::any_of(buffer.begin(), buffer.end(), [](float sample) { return sample != 0.0f; });
  }
  // Pulls a little at a time until the first segment sounds, then waits for its report without
  // pulling more: the second segment cannot have started. The limits only guard against a stall.
  bool start_first_segment(const Reports& reports) {
    bool sounding = false;
    for (int i = 0; i < 600 && !sounding; ++i) {
      // 240 frames are a tenth of a segment, so the pull that first finds sound leaves most of the
      // 2400 samples unplayed.
      sounding = pull(240);
      if (!sounding) std::this_thread::sleep_for(2ms);
    }
    // The report comes from the runtime task and can lag behind the sound, so it gets up to 600
    // waits of 2 ms, about 1.2 seconds.
    for (int i = 0; i < 600 && reports.segments().empty(); ++i) std::this_thread::sleep_for(2ms);
    return sounding && reports.segments().size() == 1;
  }
  // Pulls sound until `done` holds; the limit only guards against a stall.
  bool pull_until(const std::function<bool()>& done) {
    for (int i = 0; i < 600; ++i) {
      // The pull comes before the check, since it may be the very one that ends a segment. The
      // full 600 rounds would take 288000 frames, 12 seconds of sound, far beyond these chapters.
      pull(480);
      if (done()) return true;
      std::this_thread::sleep_for(2ms);
    }
    return false;
  }

  std::shared_ptr<audio::OutputStream> stream_ =
      std::make_shared<audio::OutputStream>(audio::OutputStream::detached({.sample_rate = 24000, .channels = 1}));
  std::shared_ptr<testing::ToneSynthesizer> synthesizer_ = std::make_shared<testing::ToneSynthesizer>();
  // Built from the two members above, so it has to stay declared after them. The tests keep
  // `synthesizer_` as well, to ask it later which voices were requested.
  std::shared_ptr<const TTSEngine> engine_ = std::make_shared<const TTSEngine>(TTSEngine{stream_, synthesizer_});
  Reports reports_;
};

TEST_F(ChapterPlayerTest, PlaysTheSegmentsInOrderThenReportsTheEndOnce) {
  ChapterPlayer player(reports_.events());
  EXPECT_FALSE(player.toggle_pause()) << "nothing to pause before a start";
  player.start(engine_, kChapter, {});
  EXPECT_TRUE(player.is_playing());
  ASSERT_TRUE(pull_until([&] { return reports_.finished() == 1; }));
  EXPECT_EQ(reports_.segments(), (std::vector<std::string>{"第一行文字", "第二行文字"}));
  // Another second of frames and a short sleep give a wrongly repeated end report time to arrive
  // before the count is checked again.
  pull(24000);
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(reports_.finished(), 1);
}

TEST_F(ChapterPlayerTest, APausedSinkHoldsTheChapterWhereItIs) {
  ChapterPlayer player(reports_.events());
  player.start(engine_, kChapter, {});
  ASSERT_TRUE(start_first_segment(reports_));
  ASSERT_TRUE(player.toggle_pause());
  EXPECT_FALSE(player.is_playing());
  pull(24000);  // ten times the chapter's sound: none of it is taken while paused
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(reports_.segments().size(), 1u);
  EXPECT_EQ(reports_.finished(), 0);
  ASSERT_TRUE(player.toggle_pause());
  EXPECT_TRUE(player.is_playing());
  EXPECT_TRUE(pull_until([&] { return reports_.finished() == 1; }));
}

TEST_F(ChapterPlayerTest, StopEndsTheChapterAndNothingIsReportedAfter) {
  for (bool destroy : {false, true}) {
    // A fresh Reports for each round keeps the first round's segment out of the second round's
    // counts. It is declared before the player and so is destroyed after it.
    Reports reports;
    auto player = std::make_unique<ChapterPlayer>(reports.events());
    player->start(engine_, kChapter, {});
    ASSERT_TRUE(start_first_segment(reports));
    if (destroy) {
      player.reset();
    } else {
      player->stop();
      EXPECT_FALSE(player->has_chapter());
      EXPECT_FALSE(player->has_sink());
      EXPECT_FALSE(player->is_playing());
    }
    // Enough frames to play out the second segment and reach the end, had the chapter survived.
    pull(24000);
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(reports.segments().size(), 1u) << (destroy ? "destroyed" : "stopped");
    EXPECT_EQ(reports.finished(), 0) << (destroy ? "destroyed" : "stopped");
  }
}

TEST_F(ChapterPlayerTest, AReplayWithAnotherVoiceGoesOnFromTheSegmentBeingSpoken) {
  ChapterPlayer player(reports_.events());
  player.start(engine_, kChapter, {});
  ASSERT_TRUE(start_first_segment(reports_));
  player.toggle_pause();
  player.replay({.voice = TTSVoice::Zm009});
  EXPECT_TRUE(player.is_playing()) << "a replay plays";
  ASSERT_TRUE(pull_until([&] { return reports_.finished() == 1; }));
  const std::vector<std::string> segments = reports_.segments();
  // Guards the read of segments[1] below. The expected order is the first segment, the same one
  // again after the replay, then the second.
  ASSERT_GE(segments.size(), 2u);
  EXPECT_EQ(segments[1], "第一行文字") << "the spoken segment again";
  EXPECT_EQ(synthesizer_->voices().back(), model_voice(TTSVoice::Zm009));
}

TEST_F(ChapterPlayerTest, ANewStartReplacesTheChapter) {
  ChapterPlayer player(reports_.events());
  player.start(engine_, kChapter, {});
  ASSERT_TRUE(start_first_segment(reports_));
  player.start(engine_, "另一章\n", {});
  ASSERT_TRUE(pull_until([&] { return reports_.finished() == 1; }));
  // The second line of the replaced chapter is missing from the list: the new start dropped it
  // before it could sound.
  EXPECT_EQ(reports_.segments(), (std::vector<std::string>{"第一行文字", "另一章"}));
}

}  // namespace
}  // namespace scrivly
