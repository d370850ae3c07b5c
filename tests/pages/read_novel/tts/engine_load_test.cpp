/*
 * Checks the loading of the speech engine from a model file and a voices file into a shared slot.
 * Each test prepares the two files in a temporary folder, runs the load to its end and inspects
 * the slot. The output device is replaced by a callback that counts its calls, which shows both
 * whether a load got as far as opening sound and that this comes last.
 */
#include "pages/read_novel/tts/engine_load.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "murmelo/support/speech_model_files.h"
#include "murmelo/support/voice_map_bytes.h"
#include "platform/runtime/task.h"
#include "support/temp_home.h"

namespace scrivly {
namespace {

class EngineLoad : public ::testing::Test {
 protected:
  void write_voices(const std::string& bytes) { std::ofstream(voices_, std::ios::binary) << bytes; }
  void write_good_voices() {
    // Four rows, each with a single style vector of eight values: a small pack that the loader
    // still accepts.
    murmelo::VoicePack pack(4, murmelo::StyleRow{murmelo::StyleVector(8, 0.5f)});
    write_voices(testing::voice_map_bytes({{"zf_001", pack}}));
  }
  void copy_model() { std::filesystem::copy_file(testing::SpeechModels::model("echo_v11.onnx"), model_); }
  // Loads into `slot`, counting how often the output is opened.
  void load(TtsEngineState slot, bool device_present = true) {
    // Blocks until the load has finished, so callers can inspect the slot at once. The slot is
    // passed by value, but its copies share one state, so the result shows in the caller's slot.
    rt::block_on(load_tts_engine(model_, voices_, slot, [this, device_present]() -> Result<audio::OutputStream, audio::AudioError> {
      ++opened_;
      if (!device_present) return err(audio::AudioError{"no device"});
      return audio::OutputStream::detached({.sample_rate = 24000, .channels = 1});
    }));
  }

  testing::TempDir dir_;
  std::filesystem::path model_ = dir_.path() / "kokoro-v1.1-zh.onnx";
  std::filesystem::path voices_ = dir_.path() / "voices-v1.1-zh.bin";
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
  // Kept to compare identity: the second load must leave this very engine in place, not build an
  // equal one.
  const auto first = slot.get().engine;
  load(slot);  // already loaded: nothing more
  EXPECT_EQ(slot.get().engine, first);
  EXPECT_EQ(opened_, 1);
}

TEST_F(EngineLoad, AMissingFileStartsNoLoad) {
  write_good_voices();
  auto slot = TtsEngineState::detached({});
  load(slot);
  EXPECT_FALSE(slot.get().engine);
  EXPECT_EQ(opened_, 0);
  // Swaps which file is missing, so each of the two is shown to be required.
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

  // With the voices now readable the load gets past the engine and fails at the device, so the
  // count rises to exactly one.
  write_good_voices();
  load(slot, /*device_present=*/false);
  EXPECT_FALSE(slot.get().engine);
  EXPECT_EQ(opened_, 1);
}

}  // namespace
}  // namespace scrivly
