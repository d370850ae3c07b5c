/*
 * Pins down the voice table and its three spellings: the index, the name such as Zf001, which is
 * also the JSON form, and the lower-case id such as zf_001. Counts, order and lookups are checked
 * against each other, so adding or moving a voice means updating the numbers here.
 */
#include "vocalith/voice/tts_voice.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/json/json.h"

namespace scrivly {
namespace {

TEST(TtsVoice, HasTheVoicesInIndexOrder) {
  ASSERT_EQ(kTtsVoiceCount, 103u);
  EXPECT_EQ(kDefaultTtsVoice, TTSVoice::Zf001);
  EXPECT_EQ(tts_voice_index(TTSVoice::Zf001), 0u);
  // The numbers in the names have gaps, so an index cannot be worked out from them: index 8 is
  // already Zf017.
  EXPECT_EQ(tts_voice_name(tts_voice_at(8)), "Zf017");
  EXPECT_EQ(tts_voice_name(tts_voice_at(54)), "Zf099");
  EXPECT_EQ(tts_voice_name(tts_voice_at(55)), "Zm009");
  EXPECT_EQ(tts_voice_name(tts_voice_at(99)), "Zm100");
  EXPECT_EQ(tts_voice_name(TTSVoice::AfMaple), "AfMaple");
  EXPECT_EQ(tts_voice_index(TTSVoice::BfVale), 102u);

  std::set<std::string_view> distinct(kTtsVoiceNames.begin(), kTtsVoiceNames.end());
  EXPECT_EQ(distinct.size(), kTtsVoiceCount);
  std::size_t zf = 0, zm = 0;
  for (std::string_view name : kTtsVoiceNames) {
    zf += name.starts_with("Zf");
    zm += name.starts_with("Zm");
  }
  // 55 Zf voices take indexes 0 to 54, 45 Zm voices 55 to 99, and the three named ones 100 to 102,
  // which makes 103.
  EXPECT_EQ(zf, 55u);
  EXPECT_EQ(zm, 45u);
  for (std::size_t i = 0; i < kTtsVoiceCount; ++i) {
    EXPECT_EQ(tts_voice_from_name(kTtsVoiceNames[i]), tts_voice_at(i));
  }
  // Lookup is exact: neither another case nor a number without its leading zeros is accepted.
  EXPECT_EQ(tts_voice_from_name("zf001"), std::nullopt);
  EXPECT_EQ(tts_voice_from_name("Zf1"), std::nullopt);
}

TEST(TtsVoice, IdsAreLowerCaseWithAnUnderscore) {
  EXPECT_EQ(tts_voice_id(TTSVoice::Zf001), "zf_001");
  EXPECT_EQ(tts_voice_id(TTSVoice::Zm009), "zm_009");
  EXPECT_EQ(tts_voice_id(TTSVoice::AfMaple), "af_maple");
  EXPECT_EQ(tts_voice_id(TTSVoice::AfSol), "af_sol");
  EXPECT_EQ(tts_voice_id(TTSVoice::BfVale), "bf_vale");
}

TEST(TtsVoice, JsonFormIsTheName) {
  EXPECT_EQ(*json::to_text(TTSVoice::Zm100), "\"Zm100\"");
  EXPECT_EQ(*json::from_text<TTSVoice>("\"AfSol\""), TTSVoice::AfSol);
  // An object with the name as its key and null as its value is read as the same voice.
  EXPECT_EQ(*json::from_text<TTSVoice>(R"({"Zm009": null})"), TTSVoice::Zm009);

  json::Result<TTSVoice> lower = json::from_text<TTSVoice>("\"zf001\"");
  ASSERT_FALSE(lower.ok());
  const std::string message = lower.error().display();
  EXPECT_TRUE(message.starts_with("unknown variant `zf001`, expected one of `Zf001`, `Zf002`, `Zf003`")) << message;
  // The input is seven characters with its quotes, so column 7 is the closing quote, where the
  // whole name has been read.
  EXPECT_TRUE(message.ends_with("`AfMaple`, `AfSol`, `BfVale` at line 1 column 7")) << message;

  // 3 would be a valid index, but JSON takes voices by name alone.
  EXPECT_FALSE(json::from_text<TTSVoice>("3").ok());
}

TEST(TtsVoice, DeserializeReadsOneVoice) {
  // The leading spaces check that the reader skips whitespace before the value.
  json::TextReader reader("  \"Zf002\"");
  json::Result<TTSVoice> voice = deserialize_tts_voice(reader);
  ASSERT_TRUE(voice.ok());
  EXPECT_EQ(*voice, TTSVoice::Zf002);
}

}  // namespace
}  // namespace scrivly
