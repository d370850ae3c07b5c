/*
 * Checks how the offered voices map to model voices, and how an engine is made from a model file,
 * a voices file and a function that opens the audio device. The tests pass their own open
 * function, so they can make the device fail, succeed or hang without any sound hardware. Creation
 * is asynchronous and is run to its end with block_on.
 */
#include "vocalith/engine/tts_engine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <set>
#include <string>

#include "platform/runtime/task.h"
#include "vocalith/support/engine_files.h"

namespace scrivly {
namespace {

TEST(ModelVoice, EveryChoiceIsItsOwnSecondGenerationVoiceAtSpeedOne) {
  struct Case {
    TTSVoice voice;
    const char* id;
  };
  for (const Case& c : {Case{TTSVoice::Zf001, "zf_001"}, Case{TTSVoice::Zm009, "zm_009"},
                        Case{TTSVoice::AfMaple, "af_maple"}, Case{TTSVoice::BfVale, "bf_vale"}}) {
    const murmelo::Voice voice = model_voice(c.voice);
    EXPECT_EQ(murmelo::voice_name(voice), c.id);
    EXPECT_TRUE(murmelo::is_v11(voice));
    EXPECT_EQ(murmelo::speed_v11(voice).value(), 1);
  }
  // The set drops duplicates, so its final size shows that no two choices share a model voice.
  std::set<murmelo::VoiceId> ids;
  for (std::size_t i = 0; i < kTtsVoiceCount; ++i) {
    const murmelo::Voice voice = model_voice(tts_voice_at(i));
    EXPECT_EQ(murmelo::voice_name(voice), tts_voice_id(tts_voice_at(i)));
    ids.insert(voice.id());
  }
  EXPECT_EQ(ids.size(), kTtsVoiceCount);
}

TEST(EngineCreation, ErrorsAreReadAloudErrorsOfTheirKind) {
  testing::EngineFiles files;
  files.copy_model();
  // Both the voices file and the device would fail here, and the error that comes back is the one
  // about the file. With good voices written below, the same open function gives the device error.
  files.write_voices("not a voices file");
  auto open = []() -> Result<audio::OutputStream, audio::AudioError> { return err(audio::AudioError{"no device"}); };
  auto decoded = rt::block_on(create_tts_engine(files.model(), files.voices(), open));
  ASSERT_FALSE(decoded.ok());
  EXPECT_EQ(decoded.error().kind(), TtsErrorKind::MurmeloError);
  files.write_good_voices();
  auto no_device = rt::block_on(create_tts_engine(files.model(), files.voices(), open));
  ASSERT_FALSE(no_device.ok());
  EXPECT_EQ(no_device.error().kind(), TtsErrorKind::AudioOutput);
  EXPECT_EQ(no_device.error().display(), "no device");
}

TEST(EngineCreation, TheDeviceOpensOnTheBlockingPool) {
  testing::EngineFiles files;
  files.copy_model();
  files.write_good_voices();
  // Starts as true so that the check below also fails if the open function is never called.
  std::atomic<bool> on_worker{true};
  auto open = [&]() -> Result<audio::OutputStream, audio::AudioError> {
    on_worker = rt::Runtime::shared().on_worker_thread();
    return audio::OutputStream::detached({.sample_rate = 24000, .channels = 1});
  };
  auto created = rt::block_on(create_tts_engine(files.model(), files.voices(), open));
  ASSERT_TRUE(created.ok()) << created.error().debug();
  EXPECT_FALSE(on_worker) << "a device that blocks would hold up a task";
  EXPECT_EQ(created->stream->format().sample_rate, 24000u);
}

// A device stuck in its open (ALSA writing into a pipe nobody reads) is given up after the
// timeout; its open goes on on the pool, and what it opens at last is closed there.
TEST(EngineCreation, ADeviceThatDoesNotOpenInTimeIsAnAudioOutputError) {
  testing::EngineFiles files;
  files.copy_model();
  files.write_good_voices();
  std::promise<void> unstick;
  std::shared_future<void> unstuck = unstick.get_future().share();
  std::promise<void> returned;
  // The future is held by value because this function is still running on the pool after
  // create_tts_engine has returned.
  auto open = [unstuck, &returned]() -> Result<audio::OutputStream, audio::AudioError> {
    unstuck.wait();
    returned.set_value();
    return audio::OutputStream::detached({.sample_rate = 24000, .channels = 1});
  };
  auto created = rt::block_on(create_tts_engine(files.model(), files.voices(), open, std::chrono::milliseconds(50)));
  ASSERT_FALSE(created.ok());
  EXPECT_EQ(created.error().kind(), TtsErrorKind::AudioOutput);
  EXPECT_EQ(created.error().display(), "the default output device did not open within 50 ms");
  unstick.set_value();
  // `returned` is captured by reference, so the test has to stay until the late open has used it.
  // The release above must come first, or this would wait for ever.
  returned.get_future().wait();
}

}  // namespace
}  // namespace scrivly
