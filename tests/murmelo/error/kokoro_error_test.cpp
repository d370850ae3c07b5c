/*
 * Pins the two text forms of the error types, the readable display and the structured debug form,
 * by comparing exact strings in tables of cases. KokoroError is the outer type that wraps errors
 * of the lower layers, G2PError among them, so its table also shows what each wrapping adds. The
 * remaining tests check where the UTF-8 scan finds its first error, and the voice accessors whose
 * failures are themselves KokoroErrors.
 */
#include "murmelo/error/kokoro_error.h"

#include <gtest/gtest.h>

#include "murmelo/voices/voice.h"

namespace scrivly::murmelo {
namespace {

TEST(KokoroError, DisplayAndDebugOfEveryVariant) {
  struct Case {
    // Built from the lower layer's error where there is one. A PinyinError passes through G2PError
    // on the way, so its debug form is nested twice, G2P(Pinyin(...)), while its display gets the
    // prefix "G2PError: " just once.
    KokoroError error;
    const char* display;
    // Names the variant and quotes its strings, where display leaves them bare:
    // VoiceNotFound("zf_001") against VoiceNotFound(zf_001).
    const char* debug;
  };
  // The clock cases differ only in debug, which picks a unit to suit the duration: 1500 ms is
  // written as 1.5s and 300 ns as 300ns. The display text does not depend on the duration.
  const Case cases[] = {
      {KokoroError(VoicesDecodeError{"unexpected end"}), "unexpected end", "Decode(DecodeError(\"unexpected end\"))"},
      {KokoroError(G2PError::empty_data()), "G2PError: EmptyData", "G2P(EnptyData)"},
      {KokoroError(PinyinError::final_not_found("yo")), "G2PError: Final not found: yo",
       "G2P(Pinyin(FinalNotFound(\"yo\")))"},
      {KokoroError(IoError::from_errno(2)), "No such file or directory (os error 2)",
       "Io(Os { code: 2, kind: NotFound, message: \"No such file or directory\" })"},
      {KokoroError::model_released(), "ModelReleased", "ModelReleased"},
      {KokoroError(OrtFault{1, "bad model"}), "bad model", "OnnxRuntime(OrtError { code: 1, message: \"bad model\" })"},
      {KokoroError::send("closed"), "closed", "Send(\"closed\")"},
      {KokoroError(ShapeError{"IncompatibleShape", "incompatible shapes"}), "ShapeError/IncompatibleShape: incompatible shapes",
       "Shape(ShapeError { kind: IncompatibleShape, description: \"incompatible shapes\" })"},
      {KokoroError(ClockError{std::chrono::milliseconds(1500)}), "second time provided was later than self",
       "SystemTime(SystemTimeError(1.5s))"},
      {KokoroError(ClockError{std::chrono::nanoseconds(300)}), "second time provided was later than self",
       "SystemTime(SystemTimeError(300ns))"},
      {KokoroError::voice_not_found("zf_001"), "VoiceNotFound(zf_001)", "VoiceNotFound(\"zf_001\")"},
      {KokoroError::voice_version_invalid("Expect version 1.1"), "VoiceVersionInvalid(Expect version 1.1)",
       "VoiceVersionInvalid(\"Expect version 1.1\")"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.error.display(), c.display);
    EXPECT_EQ(c.error.debug(), c.debug);
  }
}

TEST(G2PError, DisplayAndDebugOfEveryVariant) {
  struct Case {
    G2PError error;
    // Without the "G2PError: " prefix, which is added only when a KokoroError wraps the error.
    const char* display;
    const char* debug;
  };
  // The NUL case needs an explicit length of 2 to keep its zero byte, and debug lists the bytes as
  // decimal numbers, 97 being 'a'. For UTF-8 the presence of an error length decides the wording:
  // with one the sequence is invalid, without one it is incomplete.
  const Case cases[] = {
      {G2PError::empty_data(), "EmptyData", "EnptyData"},
      {G2PError(NulError{1, std::string("a\0", 2)}), "nul byte found in provided data at position: 1",
       "Nul(NulError(1, [97, 0]))"},
      {G2PError(PinyinError::final_not_found("yo")), "Final not found: yo", "Pinyin(FinalNotFound(\"yo\"))"},
      {G2PError(Utf8Error{2, 1}), "invalid utf-8 sequence of 1 bytes from index 2",
       "Utf8(Utf8Error { valid_up_to: 2, error_len: Some(1) })"},
      {G2PError(Utf8Error{3, std::nullopt}), "incomplete utf-8 byte sequence from index 3",
       "Utf8(Utf8Error { valid_up_to: 3, error_len: None })"},
      {G2PError(regex::RegexError(regex::RegexErrorKind::Syntax, "missing ): (a")), "regex parse error: missing ): (a",
       "Regex(Syntax(\"missing ): (a\"))"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.error.display(), c.display);
    EXPECT_EQ(c.error.debug(), c.debug);
  }
}

TEST(Utf8Error, FirstErrorOfBytes) {
  struct Case {
    std::string bytes;
    // Empty when the bytes are valid throughout. Otherwise it holds the number of valid bytes
    // before the error and the length of the bad sequence, which is missing if the input ends
    // inside a character.
    std::optional<Utf8Error> error;
  };
  // E2 opens a three-byte character. In "ab E2 82" the input ends too early, so more bytes could
  // still complete it and no length is given; with an x after it the two bytes are definitely bad
  // and the length is 2. C0 cannot start a character, and A0 cannot follow ED, so in those cases
  // only the first byte counts.
  const Case cases[] = {
      {"həlˈoʊ", std::nullopt},
      {"ab\xFF", Utf8Error{2, 1}},
      {"ab\xE2\x82", Utf8Error{2, std::nullopt}},   // cut off at the end
      {"ab\xE2\x82x", Utf8Error{2, 2}},             // cut off by another character
      {"\xC0\x80", Utf8Error{0, 1}},                // overlong
      {"\xED\xA0\x80", Utf8Error{0, 1}},            // surrogate
      {"a\x80", Utf8Error{1, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(find_utf8_error(c.bytes), c.error) << c.bytes;
}

TEST(Voice, GenerationsAndSpeeds) {
  EXPECT_EQ(voice_name(Voice::v11(VoiceId::Zf001, 1)), "zf_001");
  EXPECT_EQ(voice_name(Voice::v10(VoiceId::ZmYunyang, 1.0f)), "zm_yunyang");
  EXPECT_EQ(voice_name(Voice::v10(VoiceId::ZmYunjian, 1.0f)), "zm_yunjian");
  EXPECT_EQ(voice_name(Voice::v11(VoiceId::Zm029, 1)), "zm_029");
  EXPECT_EQ(voice_name(Voice::v11(VoiceId::Zf075, 1)), "zf_075");
  EXPECT_TRUE(is_v10(Voice::v10(VoiceId::ZmYunjian, 1.0f)));
  EXPECT_TRUE(is_v11(Voice::v11(VoiceId::Zm029, 1)));
  // The speed accessors return a result because each serves one generation only. The first
  // generation's speed is a float and the second's an integer.
  EXPECT_EQ(speed_v11(Voice::v11(VoiceId::Zf001, 2)).value(), 2);
  EXPECT_EQ(speed_v10(Voice::v10(VoiceId::AfHeart, 0.75f)).value(), 0.75f);
  // Asking for the speed of the other generation is an error that names the version the accessor
  // expected, not the one the voice has.
  EXPECT_EQ(speed_v10(Voice::v11(VoiceId::Zf001, 1)).error().debug(), "VoiceVersionInvalid(\"Expect version 1.0\")");
  EXPECT_EQ(speed_v11(Voice::v10(VoiceId::AfHeart, 1.0f)).error().debug(), "VoiceVersionInvalid(\"Expect version 1.1\")");
}

}  // namespace
}  // namespace scrivly::murmelo
