/*
 * Plays chapters through a fake synthesizer whose samples carry the number of their segment, so
 * that the sound that comes out can be read back as an order of segments. A playing test takes the
 * two ends of the run that play() returns: EventLog drains the event channel in a runtime task,
 * and Puller drains the sound on a thread of its own. Events are zero-based segment indices,
 * closed by an empty optional when the run reaches its end, while sample values count from one.
 * Results are compared after the stream has ended or the channel has closed, since both sides run
 * beside the test.
 */
#include "vocalith/chapter/tts_chapter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <thread>

#include "platform/runtime/notify.h"
#include "platform/runtime/task.h"

namespace scrivly {
namespace {

using murmelo::Voice;
using murmelo::VoiceId;

const Voice kVoiceA = Voice::v11(VoiceId::Zf001, 1);
const Voice kVoiceB = Voice::v11(VoiceId::Zm009, 1);

// Speaks "s<k>" as 50 samples of value k; "bad" fails, "mute" gives no samples. With a gate,
// the first synthesis of the gated text waits until cancelled.
class FakeEngine final : public SegmentSynthesizer {
 public:
  explicit FakeEngine(std::string gated = "") : gated_(std::move(gated)) {}

  // The request is logged before the gate and before the failure cases, so asked() also counts a
  // synthesis that is still waiting or that fails. With "s5" gated, the fifth request is in the
  // log although it gives no sound.
  rt::Awaitable<Result<murmelo::Samples, murmelo::KokoroError>> synthesize(std::string text,
                                                                         Voice voice) const override {
    {
      // The lock ends with this block, before the co_await below; held across the suspension it
      // would block asked() for as long as the gate waits.
      std::lock_guard lock(mutex_);
      asked_.emplace_back(text, voice);
    }
    // exchange returns the old value, so one caller gets past it and waits; a later run that asks
    // for the same text goes straight through. The flag is set just before the wait, which lets a
    // test cancel once the synthesis is known to have begun.
    if (text == gated_ && !gate_reached_.exchange(true)) {
      co_await gate_.notified();  // never notified: only cancellation ends it
    }
    if (text == "bad") co_return err(murmelo::KokoroError::voice_not_found("zf_001"));
    if (text == "mute") co_return murmelo::Samples{};
    // "s12" gives 50 samples of 12. Segment numbers have to start at 1, because Puller drops zeros
    // as filler and an "s0" would never show up.
    co_return murmelo::Samples(50, static_cast<float>(std::stoi(text.substr(1))));
  }

  std::vector<std::pair<std::string, Voice>> asked() const {
    std::lock_guard lock(mutex_);
    return asked_;
  }
  bool gate_reached() const { return gate_reached_; }

 private:
  std::string gated_;
  mutable rt::Notify gate_;
  mutable std::atomic<bool> gate_reached_{false};
  mutable std::mutex mutex_;
  mutable std::vector<std::pair<std::string, Voice>> asked_;
};

// The events of one run, collected by a task until the channel closes.
class EventLog {
 public:
  explicit EventLog(rt::Receiver<SegmentEvent> events) {
    // The task gets its own share of the state and no pointer to the log, so it can go on
    // receiving after the log is destroyed.
    rt::spawn(collect(std::move(events), state_));
  }
  std::vector<SegmentEvent> events() const {
    std::lock_guard lock(state_->mutex);
    return state_->events;
  }
  // Waits until `done` holds for the events so far.
  bool wait_for(std::function<bool(const std::vector<SegmentEvent>&, bool closed)> done) const {
    std::unique_lock lock(state_->mutex);
    // Gives back the last result of `done`, so false means that 10 seconds went by. `done` runs
    // with the mutex held and must not call events(), which locks the same mutex.
    return state_->changed.wait_for(lock, std::chrono::seconds(10), [&] { return done(state_->events, state_->closed); });
  }
  bool wait_closed() const {
    return wait_for([](const auto&, bool closed) { return closed; });
  }

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<SegmentEvent> events;
    bool closed = false;
  };
  static rt::Awaitable<void> collect(rt::Receiver<SegmentEvent> events, std::shared_ptr<State> state) {
    // Two optionals are nested here: the outer one is empty when the channel has closed, the inner
    // one is the marker. A marker is therefore logged like an index, and the loop goes on until
    // the channel closes.
    while (std::optional<SegmentEvent> event = co_await events.recv()) {
      std::lock_guard lock(state->mutex);
      state->events.push_back(*event);
      state->changed.notify_all();
    }
    std::lock_guard lock(state->mutex);
    state->closed = true;
    state->changed.notify_all();
  }
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

// Pulls the output on a thread of its own, as the audio device would, until the stream ends or
// the puller is dropped; keeps the speech samples (the filler's zeros are left out).
class Puller {
 public:
  explicit Puller(std::unique_ptr<TTSQueueOutput> output)
      : output_(std::move(output)), thread_([this] { run(); }) {}
  // The join comes before the members are destroyed, so the thread never touches a dead output. It
  // sees the flag between two samples, within one nap at most when next_sample() returns promptly.
  ~Puller() {
    stop_ = true;
    thread_.join();
  }
  // Polls in steps of 10 ms, so a limit of 300 ms means up to 30 naps. False means the stream was
  // still giving samples at the limit.
  bool wait_ended(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    for (auto waited = std::chrono::milliseconds(0); waited < limit && !ended_; waited += std::chrono::milliseconds(10))
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return ended_;
  }
  std::vector<float> speech() {
    std::lock_guard lock(mutex_);
    return speech_;
  }

 private:
  void run() {
    std::size_t pulled = 0;
    while (!stop_) {
      std::optional<float> sample = output_->next_sample();
      if (!sample) {
        ended_ = true;
        return;
      }
      if (*sample != 0.0f) {
        std::lock_guard lock(mutex_);
        speech_.push_back(*sample);
      }
      // A short nap every 512 samples keeps the thread from spinning at full speed through filler,
      // which a cancelled run gives until the puller stops.
      if (++pulled % 512 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }

  std::unique_ptr<TTSQueueOutput> output_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> ended_{false};
  std::mutex mutex_;
  std::vector<float> speech_;
  // Declared last because the thread starts in the constructor: members are initialised in this
  // order, and run() uses all those above.
  std::thread thread_;
};

// indices({0, 2}, true) gives 0, 2 and the empty marker.
std::vector<SegmentEvent> indices(std::initializer_list<std::size_t> list, bool with_marker) {
  std::vector<SegmentEvent> out(list.begin(), list.end());
  if (with_marker) out.push_back(std::nullopt);
  return out;
}

// samples_of({1, 3}) gives 50 ones, then 50 threes; the 50 has to match the length that FakeEngine
// makes.
std::vector<float> samples_of(std::initializer_list<int> segments) {
  std::vector<float> out;
  for (int k : segments) out.insert(out.end(), 50, static_cast<float>(k));
  return out;
}

std::size_t current_of(const TTSChapter& job) { return rt::block_on(job.current()); }

TEST(TTSChapter, CutsItsTextIntoSegments) {
  TTSChapter job(std::make_shared<FakeEngine>(), "s1\n\n  s2\n");
  ASSERT_EQ(job.segments().size(), 2u);
  // The text is trimmed but the range is not: offset 4 is the first of the two spaces before "s2",
  // and 8 is the newline that ends the line, itself left out.
  EXPECT_EQ(job.segments()[1], (TextSegment{"s2", 4, 8}));
  EXPECT_EQ(job.input(), nullptr) << "no run yet";
}

TEST(TTSChapter, EventsFollowPlaybackAndTheMarkerComesLast) {
  TTSChapter job(std::make_shared<FakeEngine>(), "s1\ns2\ns3");
  ChapterRun run = job.play(kVoiceA);
  EventLog log(std::move(run.events));
  Puller puller(std::move(run.output));
  ASSERT_TRUE(puller.wait_ended());
  ASSERT_TRUE(log.wait_closed());
  EXPECT_EQ(log.events(), indices({0, 1, 2}, true));
  EXPECT_EQ(puller.speech(), samples_of({1, 2, 3}));
  EXPECT_EQ(current_of(job), 2u);
}

// One text and all that its run should leave behind; stderr_lines is the number of segments whose
// synthesis fails.
struct EndingCase {
  const char* name;
  const char* text;
  std::vector<SegmentEvent> events;
  std::vector<float> speech;
  std::size_t stderr_lines;
};
void PrintTo(const EndingCase& c, std::ostream* out) { *out << c.name; }

class TTSChapterEnding : public ::testing::TestWithParam<EndingCase> {};

TEST_P(TTSChapterEnding, RunEndsWithItsMarker) {
  const EndingCase& c = GetParam();
  TTSChapter job(std::make_shared<FakeEngine>(), c.text);
  ::testing::internal::CaptureStderr();
  ChapterRun run = job.play(kVoiceA);
  EventLog log(std::move(run.events));
  Puller puller(std::move(run.output));
  ASSERT_TRUE(puller.wait_ended()) << "the stream ends";
  ASSERT_TRUE(log.wait_closed());
  // Read after both the stream and the channel have ended, so that the failures of the whole run
  // are in it.
  std::string printed = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(log.events(), c.events);
  EXPECT_EQ(puller.speech(), c.speech);
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), static_cast<long>(c.stderr_lines)) << printed;
  if (c.stderr_lines > 0) {
    EXPECT_EQ(printed.substr(0, printed.find('\n')), "MurmeloError(VoiceNotFound(\"zf_001\"))");
  }
}

// A segment that fails or gives no samples has no event and no sound, yet the run goes on to its
// marker. In "s1\nbad\ns3" the indices are 0 and 2: the failed segment keeps its number. A failure
// prints one line, a mute segment none.
INSTANTIATE_TEST_SUITE_P(
    Table, TTSChapterEnding,
    ::testing::Values(EndingCase{"FailedMiddleSegment", "s1\nbad\ns3", indices({0, 2}, true), samples_of({1, 3}), 1},
                      EndingCase{"FailedLastSegment", "s1\ns2\nbad", indices({0, 1}, true), samples_of({1, 2}), 1},
                      EndingCase{"SilentLastSegment", "s1\nmute", indices({0}, true), samples_of({1}), 0},
                      EndingCase{"OnlyFailures", "bad\nbad", indices({}, true), {}, 2},
                      EndingCase{"NoSegments", "\n  \n", indices({}, true), {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// "s1" to "s<count>", one a line: segment i speaks value i + 1.
std::string numbered_lines(int count) {
  std::string text;
  for (int k = 1; k <= count; ++k) text += "s" + std::to_string(k) + "\n";
  return text;
}

TEST(TTSChapter, CancelDuringASegmentKeepsWhatIsQueuedAndSendsNoMarker) {
  auto engine = std::make_shared<FakeEngine>("s5");  // segment 4
  TTSChapter job(engine, numbered_lines(10));
  ChapterRun run = job.play(kVoiceA);
  EventLog log(std::move(run.events));
  Puller puller(std::move(run.output));
  // Waits up to 20 seconds. The puller must already be running: synthesis keeps only a few sounds
  // ahead of playback and would not get to segment 4 by itself.
  for (int i = 0; i < 4000 && !engine->gate_reached(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(engine->gate_reached());
  job.token().cancel();
  ASSERT_TRUE(log.wait_closed()) << "the run's tasks end once its sounds have played";
  EXPECT_EQ(log.events(), indices({0, 1, 2, 3}, false));
  EXPECT_EQ(engine->asked().size(), 5u) << "nothing after segment 4";
  EXPECT_FALSE(puller.wait_ended(std::chrono::milliseconds(300))) << "a cancelled run's stream plays filler until stopped";
  EXPECT_EQ(current_of(job), 3u);
}

TEST(TTSChapter, SynthesisStaysAFewSoundsAheadAndStopsWhenTheOutputGoes) {
  auto engine = std::make_shared<FakeEngine>();
  TTSChapter job(engine, numbered_lines(20));
  ChapterRun run = job.play(kVoiceA);
  // Nobody pulls the output, so this pause gives the synthesis time to run past its limit if it
  // were going to.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(engine->asked().size(), kSoundsAhead) << "nothing is played, so nothing more is made";
  EXPECT_EQ(job.input()->appended(), kSoundsAhead);
  run.output.reset();
  // Two owners remain at the end, this test and the job; a third count is the running synthesis
  // holding the engine.
  for (int i = 0; i < 4000 && engine.use_count() > 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(engine.use_count(), 2) << "the synthesis task has ended and let the engine go";
  EXPECT_EQ(engine->asked().size(), kSoundsAhead);
}

TEST(TTSChapter, NewRunWithAnotherVoiceResumesAtTheSpokenSegment) {
  auto engine = std::make_shared<FakeEngine>("s8");  // the first run stops before segment 7
  TTSChapter job(engine, numbered_lines(8));
  std::size_t spoken = 0;
  {
    ChapterRun first = job.play(kVoiceA);
    EventLog log(std::move(first.events));
    {
      Puller puller(std::move(first.output));
      // Seven events mean that segments 0 to 6 have started; segment 7 is "s8", held at the gate,
      // so 6 is the last that can play.
      ASSERT_TRUE(log.wait_for([](const auto& events, bool) { return events.size() == 7; }));
      // Only the first synthesis of s8 waits: cancelling before it started would leave the
      // gate for the second run.
      for (int i = 0; i < 4000 && !engine->gate_reached(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      ASSERT_TRUE(engine->gate_reached());
      job.token().cancel();
    }
    // Playback has stopped; the relay stores the last started segment right after its event.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    for (int i = 0; i < 4000; ++i) {
      spoken = log.events().back().value();
      if (current_of(job) == spoken) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(current_of(job), spoken);
  }
  ASSERT_EQ(spoken, 6u);
  rt::CancellationToken old_token = job.token();
  ChapterRun second = job.play(kVoiceB);
  EXPECT_FALSE(job.token() == old_token);
  EventLog log(std::move(second.events));
  Puller puller(std::move(second.output));
  ASSERT_TRUE(puller.wait_ended());
  ASSERT_TRUE(log.wait_closed());
  std::vector<SegmentEvent> expected;
  // With 6 as the spoken segment, the second run should report 6, 7 and the marker.
  for (std::size_t k = spoken; k < 8; ++k) expected.push_back(k);
  expected.push_back(std::nullopt);
  EXPECT_EQ(log.events(), expected) << "the spoken segment again from its start, then the rest";
  auto asked = engine->asked();
  std::size_t with_b = 0;
  for (const auto& [text, voice] : asked) with_b += voice == kVoiceB;
  EXPECT_EQ(with_b, 8 - spoken);
  // The first run asked for eight texts, the gated one included, and the second for two. Of these
  // ten, entry 8 is the first with the new voice: "s7", the text of segment 6.
  EXPECT_EQ(asked[asked.size() - with_b].first, "s" + std::to_string(spoken + 1));
}

TEST(TTSChapter, SecondPlayWithoutCancelLeavesTheFirstRunGoing) {
  auto engine = std::make_shared<FakeEngine>();
  TTSChapter job(engine, numbered_lines(5));
  ChapterRun first = job.play(kVoiceA);
  // Holding the first input keeps it alive, so the second cannot be given the same address and the
  // comparison below is sound.
  std::shared_ptr<TTSQueueInput> first_input = job.input();
  ChapterRun second = job.play(kVoiceB);
  EXPECT_NE(job.input(), first_input);
  EventLog log(std::move(first.events));
  Puller puller(std::move(first.output));
  ASSERT_TRUE(puller.wait_ended());
  ASSERT_TRUE(log.wait_closed());
  EXPECT_EQ(log.events(), indices({0, 1, 2, 3, 4}, true));
  EXPECT_EQ(puller.speech(), samples_of({1, 2, 3, 4, 5}));
}

}  // namespace
}  // namespace scrivly
