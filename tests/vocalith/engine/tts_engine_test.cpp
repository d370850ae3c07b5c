#include "vocalith/engine/tts_engine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "murmelo/support/speech_model_files.h"
#include "murmelo/support/voice_map_bytes.h"
#include "platform/runtime/task.h"
#include "support/temp_home.h"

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
  std::set<murmelo::VoiceId> ids;
  for (std::size_t i = 0; i < kTtsVoiceCount; ++i) {
    const murmelo::Voice voice = model_voice(tts_voice_at(i));
    EXPECT_EQ(murmelo::voice_name(voice), tts_voice_id(tts_voice_at(i)));
    ids.insert(voice.id());
  }
  EXPECT_EQ(ids.size(), kTtsVoiceCount);
}

class EngineLoad : public ::testing::Test {
 protected:
  void write_voices(const std::string& bytes) { std::ofstream(voices_, std::ios::binary) << bytes; }
  void write_good_voices() {
    murmelo::VoicePack pack(4, murmelo::StyleRow{murmelo::StyleVector(8, 0.5f)});
    write_voices(testing::voice_map_bytes({{"zf_001", pack}}));
  }
  void copy_model() { std::filesystem::copy_file(testing::SpeechModels::model("echo_v11.onnx"), model_); }
  // Loads into `slot`, counting how often the output is opened.
  void load(ui::State<TtsEngineSlot> slot, bool device_present = true) {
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
  auto slot = ui::State<TtsEngineSlot>::detached({});
  load(slot);
  ASSERT_TRUE(slot.get().engine);
  EXPECT_TRUE(slot.get().engine->stream);
  EXPECT_TRUE(slot.get().engine->engine);
  const auto first = slot.get().engine;
  load(slot);  // already loaded: nothing more
  EXPECT_EQ(slot.get().engine, first);
  EXPECT_EQ(opened_, 1);
}

TEST_F(EngineLoad, AMissingFileStartsNoLoad) {
  write_good_voices();
  auto slot = ui::State<TtsEngineSlot>::detached({});
  load(slot);
  EXPECT_FALSE(slot.get().engine);
  EXPECT_EQ(opened_, 0);
  std::filesystem::remove(voices_);
  copy_model();
  load(slot);
  EXPECT_FALSE(slot.get().engine);
  EXPECT_EQ(opened_, 0);
}

TEST_F(EngineLoad, FailuresLeaveTheSlotEmptyAndAreNotRepeatedByThemselves) {
  copy_model();
  write_voices("not a voices file");
  auto slot = ui::State<TtsEngineSlot>::detached({});
  load(slot);
  EXPECT_FALSE(slot.get().engine);
  EXPECT_EQ(opened_, 0) << "the device is opened only after the engine has loaded";

  write_good_voices();
  load(slot, /*device_present=*/false);
  EXPECT_FALSE(slot.get().engine);
  EXPECT_EQ(opened_, 1);
}

TEST_F(EngineLoad, ErrorsAreReadAloudErrorsOfTheirKind) {
  copy_model();
  write_voices("not a voices file");
  auto open = []() -> Result<audio::OutputStream, audio::AudioError> { return err(audio::AudioError{"no device"}); };
  auto decoded = rt::block_on(create_tts_engine(model_, voices_, open));
  ASSERT_FALSE(decoded.ok());
  EXPECT_EQ(decoded.error().kind(), TtsErrorKind::MurmeloError);
  write_good_voices();
  auto no_device = rt::block_on(create_tts_engine(model_, voices_, open));
  ASSERT_FALSE(no_device.ok());
  EXPECT_EQ(no_device.error().kind(), TtsErrorKind::AudioOutput);
  EXPECT_EQ(no_device.error().display(), "no device");
}

}  // namespace
}  // namespace scrivly
