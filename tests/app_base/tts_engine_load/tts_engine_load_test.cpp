#include "app_base/tts_engine_load/tts_engine_load.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/runtime/task.h"
#include "vocalith/support/engine_files.h"

namespace scrivly {
namespace {

class EngineLoad : public ::testing::Test {
 protected:
  void write_voices(const std::string& bytes) { files_.write_voices(bytes); }
  void write_good_voices() { files_.write_good_voices(); }
  void copy_model() { files_.copy_model(); }
  // Loads into `slot`, counting how often the output is opened.
  void load(TtsEngineState slot, bool device_present = true) {
    // block_on waits for the load to end, so each test can look at the slot and the count straight
    // after the call.
    rt::block_on(load_tts_engine(model_, voices_, slot, [this, device_present]() -> Result<audio::OutputStream, audio::AudioError> {
      ++opened_;
      if (!device_present) return err(audio::AudioError{"no device"});
      // A detached stream lets the load succeed on a machine without an audio device.
      return audio::OutputStream::detached({.sample_rate = 24000, .channels = 1});
    }));
  }

  testing::EngineFiles files_;
  // The two paths are references taken from `files_`, which must therefore stay declared above
  // them: members are initialised in the order of declaration.
  const std::filesystem::path& model_ = files_.model();
  const std::filesystem::path& voices_ = files_.voices();
  int opened_ = 0;
};

TEST_F(EngineLoad, BothFilesPresentFillTheSlotOnce) {
  copy_model();
  write_good_voices();
  auto slot = TtsEngineState::detached({});
  load(slot);
  ASSERT_TRUE(slot.get().engine);
  EXPECT_TRUE(slot.get().engine->stream);
  EXPECT_TRUE(slot.get().engine->engine);
  const auto first = slot.get().engine;
  load(slot);  // already loaded: nothing more
  // The same engine and a count still at 1 show that the second call neither replaced the engine
  // nor opened the output again.
  EXPECT_EQ(slot.get().engine, first);
  EXPECT_EQ(opened_, 1);
}

TEST_F(EngineLoad, AMissingFileStartsNoLoad) {
  write_good_voices();
  auto slot = TtsEngineState::detached({});
  load(slot);
  EXPECT_FALSE(slot.get().engine);
  EXPECT_EQ(opened_, 0);
  // The second half swaps the missing file: now the model is there and the voices are not.
  std::filesystem::remove(voices_);
  copy_model();
  load(slot);
  EXPECT_FALSE(slot.get().engine);
  EXPECT_EQ(opened_, 0);
}

TEST_F(EngineLoad, FailuresLeaveTheSlotEmptyAndAreNotRepeatedByThemselves) {
  copy_model();
  write_voices("not a voices file");
  auto slot = TtsEngineState::detached({});
  load(slot);
  EXPECT_FALSE(slot.get().engine);
  EXPECT_EQ(opened_, 0) << "the device is opened only after the engine has loaded";
  ASSERT_TRUE(slot.get().load_error);
  EXPECT_EQ(slot.get().load_error->kind(), TtsErrorKind::MurmeloError);

  write_good_voices();
  // A stored error does not block a new call: this one gets past the engine and fails at the
  // output instead, which replaces the earlier error.
  load(slot, /*device_present=*/false);
  EXPECT_FALSE(slot.get().engine);
  EXPECT_EQ(opened_, 1);
  ASSERT_TRUE(slot.get().load_error);
  EXPECT_EQ(slot.get().load_error->debug(), "AudioOutput(AudioError(\"no device\"))");

  load(slot);
  EXPECT_TRUE(slot.get().engine);
  EXPECT_FALSE(slot.get().load_error) << "a load that succeeds drops the old error";
}

}  // namespace
}  // namespace scrivly
