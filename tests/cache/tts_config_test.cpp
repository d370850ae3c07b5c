/*
 * Checks loading and saving of the speech settings, above all which TTSConfig values write
 * themselves to disk when destroyed. A loaded value carries a mark, visible through saves_on_drop,
 * and its destructor writes the file; a default-built value or a display copy has no mark. Inner
 * braces therefore matter in these tests: the closing brace is the save, and the file is compared
 * after it. The rest covers the accepted JSON forms, the exact error texts with their positions,
 * and a missing home.
 */
#include "cache/tts_config.h"

#include <cmath>
#include <filesystem>
#include <limits>

#include <gtest/gtest.h>

#include "cache/test_files.h"
#include "support/temp_home.h"

namespace scrivly {
namespace {

std::filesystem::path config_file(const testing::TempHome& home) { return home.data() / "tts_config.json"; }

using testing::read_file;
using testing::write_file;

// Compared byte for byte: two-space indent, whole floats with ".0", this field order and no
// newline at the end.
constexpr const char* kDefaultText =
    "{\n  \"volume\": 1.0,\n  \"speed\": 1.0,\n  \"voice\": \"Zf001\",\n  \"auto_play\": false\n}";

TEST(TtsConfig, MissingFileGivesDefaultsThatAreWrittenWhenDropped) {
  testing::TempHome home;
  {
    AppResult<TTSConfig> config = load_tts_config();
    ASSERT_TRUE(config.ok());
    EXPECT_EQ(*config, TTSConfig{});
    EXPECT_TRUE(config->saves_on_drop());
    // Loading alone creates no file; the defaults reach the disk when `config` goes out of scope
    // below.
    EXPECT_FALSE(std::filesystem::exists(config_file(home)));
  }
  EXPECT_EQ(read_file(config_file(home)), kDefaultText);
}

TEST(TtsConfig, ChangedSettingsAreWrittenInTheirShortestForms) {
  testing::TempHome home;
  {
    TTSConfig config = *load_tts_config();
    // 0.8f has no exact binary form and widened to double it is about 0.80000001, so the expected
    // "0.8" shows that the number is formatted as a float.
    config.volume = 0.8f;
    config.speed = 1.5f;
    config.voice = TTSVoice::BfVale;
    config.auto_play = true;
  }
  EXPECT_EQ(read_file(config_file(home)),
            "{\n  \"volume\": 0.8,\n  \"speed\": 1.5,\n  \"voice\": \"BfVale\",\n  \"auto_play\": true\n}");
  // This value is loaded too, so it saves once more at the end of the test, before `home`,
  // declared earlier, is destroyed.
  TTSConfig back = *load_tts_config();
  EXPECT_EQ(back.volume, 0.8f);
  EXPECT_EQ(back.speed, 1.5f);
  EXPECT_EQ(back.voice, TTSVoice::BfVale);
  EXPECT_TRUE(back.auto_play);
}

TEST(TtsConfig, AcceptedFormsReadAndWriteBack) {
  testing::TempHome home;
  // Mixes the tolerated variations: surrounding spaces, fields in another order, a voice given as
  // an object with a null value, integers for floats, and an unknown key `x`. The save afterwards
  // brings back the usual order and forms and drops `x`.
  write_file(config_file(home), R"( {"auto_play": false, "voice": {"Zm009": null}, "speed": 1, "volume": 2, "x": [1]} )");
  {
    AppResult<TTSConfig> config = load_tts_config();
    ASSERT_TRUE(config.ok()) << config.error().display();
    EXPECT_EQ(config->volume, 2.0f);
    EXPECT_EQ(config->voice, TTSVoice::Zm009);
  }
  EXPECT_EQ(read_file(config_file(home)),
            "{\n  \"volume\": 2.0,\n  \"speed\": 1.0,\n  \"voice\": \"Zm009\",\n  \"auto_play\": false\n}");
}

struct MalformedCase {
  std::string text;
  std::string error;
};

TEST(TtsConfig, MalformedFileFailsWithPositionAndStaysUnchanged) {
  // Lines and columns count from 1. A missing field is reported at the closing brace, as in "{}"
  // at column 2. A duplicate key or a bad string is reported at its closing quote: the second
  // "volume" spans columns 15 to 22, so the error says 22.
  const std::vector<MalformedCase> cases = {
      {"{\n  \"volume\": 1.0,\n  \"speed\": 1.0\n}", "missing field `voice` at line 4 column 1"},
      {"{}", "missing field `volume` at line 1 column 2"},
      {R"({"volume": 1, "speed": 1, "voice": "Zf001", "auto_play": false} x)", "trailing characters at line 1 column 65"},
      {R"({"volume": 1, "volume": 1})", "duplicate field `volume` at line 1 column 22"},
      {R"({"volume": "1"})", "invalid type: string \"1\", expected f32 at line 1 column 14"},
      {R"({"volume": 1, "speed": 1, "voice": "Zf001", "auto_play": 0})", "invalid type: integer `0`, expected a boolean at line 1 column 58"},
  };
  for (const auto& c : cases) {
    testing::TempHome home;
    write_file(config_file(home), c.text);
    {
      // A failed load holds no config, so leaving this scope must not replace the user's broken
      // file with defaults.
      AppResult<TTSConfig> config = load_tts_config();
      ASSERT_FALSE(config.ok()) << c.text;
      EXPECT_EQ(config.error().kind(), AppError::Kind::Json);
      EXPECT_EQ(config.error().display(), c.error);
    }
    EXPECT_EQ(read_file(config_file(home)), c.text);
  }
}

TEST(TtsConfig, UnknownVoiceListsTheNames) {
  testing::TempHome home;
  // Voice names are case sensitive: "zf001" is refused though "Zf001" exists. Column 42 is the
  // closing quote of the value.
  write_file(config_file(home), R"({"volume": 1, "speed": 1, "voice": "zf001", "auto_play": false})");
  AppResult<TTSConfig> config = load_tts_config();
  ASSERT_FALSE(config.ok());
  const std::string message = config.error().display();
  // Only the two ends of the message are compared, which leaves out the long list of names between
  // them.
  EXPECT_TRUE(message.starts_with("unknown variant `zf001`, expected one of `Zf001`, `Zf002`")) << message;
  EXPECT_TRUE(message.ends_with("`BfVale` at line 1 column 42")) << message;
}

TEST(TtsConfig, OnlyLoadedValuesWriteThemselves) {
  testing::TempHome home;
  { TTSConfig starting; }
  EXPECT_FALSE(std::filesystem::exists(config_file(home))) << "the starting value was written";

  {
    TTSConfig starting;
    starting.speed = 1.2f;
    TTSConfig loaded = *load_tts_config();
    loaded.speed = 0.5f;
    // The mark moves along with the value. `starting` had none, so its 1.2 is dropped silently,
    // and from here `starting` is the one that saves.
    starting = std::move(loaded);  // the start-up replacement: the starting value is not written
    EXPECT_FALSE(std::filesystem::exists(config_file(home)));
    { TTSConfig moved_from = std::move(loaded); }  // moved-from: nothing to write
    EXPECT_FALSE(std::filesystem::exists(config_file(home)));
    { TTSConfig copy = starting.clone_for_display(); }
    EXPECT_FALSE(std::filesystem::exists(config_file(home))) << "a display copy was written";
  }
  // `loaded` is destroyed first and writes nothing, then `starting` writes the 0.5 it took over.
  EXPECT_EQ(load_tts_config()->speed, 0.5f);
}

TEST(TtsConfig, ReplacedValueWritesItselfFirst) {
  testing::TempHome home;
  TTSConfig first = *load_tts_config();
  first.speed = 0.7f;
  TTSConfig second = *load_tts_config();
  second.speed = 1.9f;
  // `first` is marked, so the assignment has to save its 0.7 before the 1.9 replaces it. Both
  // objects are still alive at the check below, so no destructor can have written that 0.7.
  first = std::move(second);
  EXPECT_NE(read_file(config_file(home)).find("\"speed\": 0.7"), std::string::npos);
  EXPECT_TRUE(first.saves_on_drop()) << "the value moved in lost its mark";
}

TEST(TtsConfig, NonFiniteNumbersAreNotWritten) {
  testing::TempHome home;
  TTSConfig config;
  config.volume = std::numeric_limits<float>::quiet_NaN();
  config.speed = std::numeric_limits<float>::infinity();
  // Saved explicitly, because a default-built config does not save itself. NaN and infinity have
  // no JSON form; both come out as the default 1.0, which makes the file equal to the default
  // text.
  ASSERT_TRUE(save_tts_config(config).ok());
  EXPECT_EQ(read_file(config_file(home)), kDefaultText);
}

TEST(TtsConfig, NoHomeDirectoryFailsAsGeneral) {
  // With no usable home, loading and saving fail alike, and the error kind is General rather than
  // Json.
  testing::ScopedEnv no_home("HOME", "/nonexistent-scrivly-home");
  AppResult<TTSConfig> config = load_tts_config();
  ASSERT_FALSE(config.ok());
  EXPECT_EQ(config.error().kind(), AppError::Kind::General);
  EXPECT_EQ(save_tts_config(TTSConfig{}).error().kind(), AppError::Kind::General);
}

}  // namespace
}  // namespace scrivly
