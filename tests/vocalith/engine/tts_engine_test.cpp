#include "vocalith/engine/tts_engine.h"

#include <gtest/gtest.h>

#include <fstream>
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

}  // namespace
}  // namespace scrivly
