/*
 * Checks the queue that feeds speech to the output one sample at a time. Sounds go in through
 * `input`, samples come out through `output`, and while nothing is ready the output gives blocks
 * of 512 zeros at 44100 Hz. A sound's receiver gets false when it starts and true when it has
 * ended, and both are sent from within a pull, so the tests control their timing exactly. Room for
 * more sounds is likewise freed by pulling, and refused once the output is gone.
 */
#include "vocalith/queue/tts_queue.h"

#include <gtest/gtest.h>

#include "platform/runtime/task.h"

namespace scrivly {
namespace {

// Speech is at 24000 Hz and filler at 44100, so the rate alone shows which of the two a sample
// came from.
audio::SamplesBuffer speech(std::vector<float> samples) { return audio::mono_samples(std::move(samples), 24000); }

// Pulls `count` samples, each with the rate reported right after it.
std::vector<std::pair<float, std::uint32_t>> pull(TTSQueueOutput& output, std::size_t count) {
  std::vector<std::pair<float, std::uint32_t>> out;
  for (std::size_t i = 0; i < count; ++i) {
    // The rate is read after the sample, because this call may move on to another source with
    // another rate. A result shorter than `count` means the output has ended.
    std::optional<float> sample = output.next_sample();
    if (!sample) break;
    out.emplace_back(*sample, output.sample_rate());
  }
  return out;
}

// A fresh output starts with one filler block, whatever is appended meanwhile.
void skip_first_filler(TTSQueueOutput& output) { ASSERT_EQ(pull(output, TTSQueueOutput::kFillerSamples).size(), 512u); }

TEST(TTSQueue, FreshQueuePlaysFillerBlocksForever) {
  TTSQueue queue = tts_queue();
  EXPECT_TRUE(queue.output->before_first());
  for (int block = 0; block < 3; ++block) {
    // At a boundary the length is that of the block about to begin, 512, and not the 0 samples
    // left of the old one.
    EXPECT_EQ(queue.output->span_length(), 512u) << "at a block boundary";
    auto samples = pull(*queue.output, 512);
    ASSERT_EQ(samples.size(), 512u);
    for (auto [value, rate] : samples) {
      EXPECT_EQ(value, 0.0f);
      EXPECT_EQ(rate, 44100u);
    }
    EXPECT_EQ(queue.output->channels(), 1);
  }
}

TEST(TTSQueue, SoundAppendedDuringFillerStartsAfterTheBlockWithItsSignals) {
  TTSQueue queue = tts_queue();
  ASSERT_EQ(pull(*queue.output, 100).size(), 100u);
  rt::Receiver<bool> signals = append_with_signal(*queue.input, speech({0.25f, 0.5f, 0.75f}));
  EXPECT_EQ(queue.output->span_length(), 412u) << "the rest of the filler block";
  ASSERT_EQ(pull(*queue.output, 412).size(), 412u);
  // try_recv gives an optional, so this checks that no signal has come. A received false would be
  // a filled optional and fail here.
  EXPECT_FALSE(signals.try_recv()) << "not started while the block plays";

  auto first = pull(*queue.output, 1);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0], std::make_pair(0.25f, 24000u));
  EXPECT_EQ(signals.try_recv(), std::optional<bool>(false)) << "started before its first sample is given";
  // One of the three samples is already out, yet the length is still 3: for a sound it is the
  // whole buffer's, whereas the filler above had counted down from 512 to 412.
  EXPECT_EQ(queue.output->span_length(), 3u);
  EXPECT_EQ(pull(*queue.output, 2), (std::vector<std::pair<float, std::uint32_t>>{{0.5f, 24000u}, {0.75f, 24000u}}));
  EXPECT_FALSE(signals.try_recv()) << "the end is told on the next pull";
  // The pull after the last sample finds the sound used up, sends its end signal and already
  // returns the first filler sample.
  auto after = pull(*queue.output, 1);
  EXPECT_EQ(after[0], std::make_pair(0.0f, 44100u));
  EXPECT_EQ(signals.try_recv(), std::optional<bool>(true));
  EXPECT_EQ(queue.output->index(), 0u);
  EXPECT_FALSE(queue.output->before_first());
}

TEST(TTSQueue, PlaysInOrderBackToBackAndEndsAfterTheLastSound) {
  TTSQueue queue = tts_queue();
  auto a = append_with_signal(*queue.input, speech({1, 2}));
  auto b = append_with_signal(*queue.input, speech({3}));
  auto c = append_with_signal(*queue.input, speech({4, 5}));
  // Turns the end of the last sound into the end of the output. The opening filler block is still
  // played in full first.
  queue.input->set_finished();
  skip_first_filler(*queue.output);
  // Asks for far more than the five samples queued, so the output's end is what cuts the result
  // short.
  auto samples = pull(*queue.output, 100);
  std::vector<float> values;
  for (auto [value, rate] : samples) values.push_back(value);
  EXPECT_EQ(values, (std::vector<float>{1, 2, 3, 4, 5})) << "no filler between ready sounds";
  EXPECT_FALSE(queue.output->next_sample()) << "the end is reported again";
  EXPECT_EQ(queue.output->index(), 2u);
  for (auto* signals : {&a, &b, &c}) {
    // Both signals wait unread in the receiver until now and come out in the order they were sent.
    EXPECT_EQ(signals->try_recv(), std::optional<bool>(false));
    EXPECT_EQ(signals->try_recv(), std::optional<bool>(true));
  }
}

TEST(TTSQueue, WithoutTheFinishedFlagFillerFollowsTheLastSound) {
  TTSQueue queue = tts_queue();
  (void)append_with_signal(*queue.input, speech({1}));
  skip_first_filler(*queue.output);
  // One sample of speech and 1999 of filler, which runs over several 512-sample blocks, so the
  // filler has to renew itself.
  auto samples = pull(*queue.output, 2000);
  ASSERT_EQ(samples.size(), 2000u);
  EXPECT_EQ(samples[0].first, 1.0f);
  EXPECT_EQ(samples[1999], std::make_pair(0.0f, 44100u));
}

TEST(TTSQueue, SoundWithoutSamplesStillSendsBothSignals) {
  TTSQueue queue = tts_queue();
  auto signals = append_with_signal(*queue.input, speech({}));
  queue.input->set_finished();
  skip_first_filler(*queue.output);
  // A single pull starts the empty sound, ends it and goes on to the end of the output, which is
  // why both signals are there afterwards.
  EXPECT_FALSE(queue.output->next_sample());
  EXPECT_EQ(signals.try_recv(), std::optional<bool>(false));
  EXPECT_EQ(signals.try_recv(), std::optional<bool>(true));
}

TEST(TTSQueue, LetsASoundsSamplesGoOncePlayedToItsEnd) {
  TTSQueue queue = tts_queue();
  audio::SamplesBuffer sound = speech(std::vector<float>(1000, 0.5f));
  // Taken before the move below. A weak pointer watches the samples without keeping them alive, so
  // it expires once the queue lets go.
  std::weak_ptr<const std::vector<float>> samples = sound.samples;
  auto signals = append_with_signal(*queue.input, std::move(sound));
  (void)append_with_signal(*queue.input, speech({1}));
  EXPECT_FALSE(samples.expired()) << "queued";
  skip_first_filler(*queue.output);
  ASSERT_EQ(pull(*queue.output, 500).size(), 500u);
  EXPECT_FALSE(samples.expired()) << "playing";
  EXPECT_EQ(queue.input->played(), 0u);
  // 500 samples finish the first sound and the 501st is the next sound's only one. Reaching it is
  // what releases the first sound and counts it as played.
  ASSERT_EQ(pull(*queue.output, 501).size(), 501u);
  EXPECT_TRUE(samples.expired()) << "played to its end";
  EXPECT_EQ(queue.input->played(), 1u);
  EXPECT_EQ(queue.input->appended(), 2u);
}

TEST(TTSQueue, RoomAheadOpensAsSoundsEndAndClosesForGoodWithTheOutput) {
  TTSQueue queue = tts_queue();
  for (int i = 0; i < 2; ++i) (void)append_with_signal(*queue.input, speech({1}));
  EXPECT_TRUE(rt::block_on(queue.input->wait_for_room(3))) << "two of three places taken";
  (void)append_with_signal(*queue.input, speech({1}));

  auto input = queue.input;
  skip_first_filler(*queue.output);
  auto waiting = rt::spawn(input->wait_for_room(3));
  // Gives the spawned task time to run, so that finding it unfinished means it is really waiting
  // and not merely unstarted.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(waiting.is_finished()) << "three unplayed sounds";
  pull(*queue.output, 2);  // the first sound ends on the second pull
  auto room = rt::block_on(waiting.join());
  // ok() says that the task ran to its end; the answer about room is the value inside.
  ASSERT_TRUE(room.ok());
  EXPECT_TRUE(*room);

  (void)append_with_signal(*queue.input, speech({1}));
  // Four sounds appended and one played leave three unplayed, so this wait finds no room. Whether
  // the task gets going before or after the output is dropped, the answer is false.
  auto gone = rt::spawn(input->wait_for_room(3));
  queue.output.reset();
  auto answer = rt::block_on(gone.join());
  ASSERT_TRUE(answer.ok());
  EXPECT_FALSE(*answer) << "nobody will hear more";
}

}  // namespace
}  // namespace scrivly
