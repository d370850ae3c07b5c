/*
 * Drives the speech engine end to end with small ONNX models, most of which echo their inputs as
 * samples, so an expected result can be put together by hand from token ids, style and speed. A
 * test builds an engine from one model and a map of named voice packs, then blocks on its
 * synthesize task. The later tests use a slow model and probe the model lock to learn when a run
 * is under way, and then abort it, drop the engine or start a second call. The loading test
 * instead writes real files and checks which kind of error each bad one gives.
 */
#include "murmelo/engine/speech_engine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "murmelo/support/speech_models.h"
#include "platform/runtime/task.h"
#include "platform/runtime/time.h"

namespace scrivly::murmelo {
namespace {

using testing::SpeechModels;
using testing::engine_with;

// The voice speak uses by default. Its speed of 1 is why the expected echoes of those calls end in
// 1.0.
const Voice kZf001 = Voice::v11(VoiceId::Zf001, 1);

// A pack of `rows` rows whose row r holds one vector starting with r + 0.5.
VoicePack numbered_pack(std::size_t rows, std::size_t length = 4) {
  // The first value identifies the row in the echo: 2.5 means row 2. Because of the half, row 0
  // gives 0.5 and cannot be mistaken for the zero style used when a row has no vectors.
  VoicePack pack;
  for (std::size_t r = 0; r < rows; ++r) pack.push_back(StyleRow{StyleVector(length, static_cast<float>(r) + 0.5f)});
  return pack;
}

// What the echo model returns for one run: the ids, the first style value, the style length
// and the speed.
void append_echo(Samples& out, std::vector<std::int64_t> ids, float style_first, std::size_t length, float speed) {
  // Appends instead of replacing, so calls made in piece order build the samples of a text that
  // was split. A run of n ids adds n + 3 values: 0 3 0 gives six samples.
  for (std::int64_t id : ids) out.push_back(static_cast<float>(id));
  out.push_back(style_first);
  out.push_back(static_cast<float>(length));
  out.push_back(speed);
}

// Blocks the calling thread until the task is done, so a test that needs two calls in flight has
// to use rt::spawn instead.
Result<Samples, KokoroError> speak(const SpeechEngine& engine, std::string text, Voice voice = kZf001) {
  return rt::block_on(engine.synthesize(std::move(text), voice));
}

// Commas become the token 3, between the boundary tokens 0: "，，，" gives 0 3 3 3 0.
TEST(Synthesis, RunsOnePiecePerPackLengthWithTheStyleRowOfItsLength) {
  struct Case {
    const char* name;
    // The row count is also the longest piece: with 3 rows, the seven tokens of five commas are
    // cut into 3, 3 and 1.
    std::size_t rows;
    std::string text;
    // The token ids of each expected run, in order. Their samples are joined without anything
    // between them.
    std::vector<std::vector<std::int64_t>> pieces;
  };
  // The boundary tokens are added once around the whole text and count towards the length, not
  // once per piece. That is why empty text still has two tokens, which fit one piece of a long
  // pack but need two runs when the pack has a single row.
  const Case cases[] = {
      {"fits", 510, "，，，", {{0, 3, 3, 3, 0}}},
      {"exactly the pack", 5, "，，，", {{0, 3, 3, 3, 0}}},
      {"three pieces", 3, "，，，，，", {{0, 3, 3}, {3, 3, 3}, {0}}},
      {"two pieces", 4, "，，，", {{0, 3, 3, 3}, {0}}},
      {"no phonemes", 510, "", {{0, 0}}},
      {"one row, no phonemes", 1, "", {{0}, {0}}},
  };
  for (const Case& c : cases) {
    auto engine = engine_with(SpeechModels::model("echo_v11.onnx"), {{"zf_001", numbered_pack(c.rows)}});
    ASSERT_TRUE(engine.ok()) << engine.error().debug();
    Samples expected;
    // A piece of n tokens takes row n - 1, so a full piece uses the last row. For the pieces of 3,
    // 3 and 1 tokens the styles start with 2.5, 2.5 and 0.5.
    for (const auto& piece : c.pieces)
      append_echo(expected, piece, static_cast<float>(piece.size() - 1) + 0.5f, 4, 1.0f);
    auto samples = speak(*engine, c.text);
    ASSERT_TRUE(samples.ok()) << c.name << ": " << samples.error().debug();
    EXPECT_EQ(*samples, expected) << c.name;
  }
}

TEST(Synthesis, PackWithoutRowsGivesNoSamplesWithoutRunningTheModel) {
  // A run of this model would fail: it takes the other generation's inputs.
  auto engine = engine_with(SpeechModels::model("echo_v10.onnx"), {{"zf_001", VoicePack{}}});
  ASSERT_TRUE(engine.ok());
  // The ok result is the evidence here: a started run would have come back as an OnnxRuntime
  // error, as ModelWithOtherOutputsFails shows for the same mismatch.
  auto samples = speak(*engine, "，，");
  ASSERT_TRUE(samples.ok()) << samples.error().debug();
  EXPECT_TRUE(samples->empty());
}

TEST(Synthesis, RowWithoutVectorsIs256Zeros) {
  VoicePack pack = numbered_pack(5);
  pack[2] = StyleRow{};  // three tokens: 0 3 0
  auto engine = engine_with(SpeechModels::model("echo_v11.onnx"), {{"zf_001", pack}});
  ASSERT_TRUE(engine.ok());
  Samples expected;
  // The echo reveals only the style's first value and its length, so the substitute shows as 0.0
  // and 256 where the pack's own row 2 would give 2.5 and 4.
  append_echo(expected, {0, 3, 0}, 0.0f, 256, 1.0f);
  EXPECT_EQ(speak(*engine, "，").value(), expected);
}

TEST(Synthesis, SpeedIsAnIntegerForTheSecondGenerationAndAFloatForTheFirst) {
  auto v11 = engine_with(SpeechModels::model("echo_v11.onnx"), {{"zf_001", numbered_pack(8)}});
  ASSERT_TRUE(v11.ok());
  Samples expected_v11;
  // The speed is passed as an integer but comes back as 3.0, because samples are floats. Three
  // tokens select row 2, hence 2.5.
  append_echo(expected_v11, {0, 3, 0}, 2.5f, 4, 3.0f);
  EXPECT_EQ(speak(*v11, "，", Voice::v11(VoiceId::Zf001, 3)).value(), expected_v11);

  // The key must equal the name of the requested voice, as packs are looked up by it. The speed of
  // 1.25 would lose its fraction if it went through an integer on the way.
  auto v10 = engine_with(SpeechModels::model("echo_v10.onnx"), {{"af_heart", numbered_pack(8)}});
  ASSERT_TRUE(v10.ok());
  Samples expected_v10;
  append_echo(expected_v10, {0, 3, 0}, 2.5f, 4, 1.25f);
  auto samples = speak(*v10, "，", Voice::v10(VoiceId::AfHeart, 1.25f));
  ASSERT_TRUE(samples.ok()) << samples.error().debug();
  EXPECT_EQ(*samples, expected_v10);
}

TEST(Synthesis, MissingVoiceFailsBeforeTheTextIsLookedAt) {
  auto engine = engine_with(SpeechModels::model("echo_v11.onnx"), {{"zf_002", numbered_pack(8)}});
  ASSERT_TRUE(engine.ok());
  // The text alone would fail in the front end (a NUL inside an English token).
  const std::string bad_text("x-\0", 3);
  // Both problems are present in this call, a voice without a pack and a text that cannot be
  // converted, so the error returned tells which check comes first.
  auto missing = speak(*engine, bad_text);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().debug(), "VoiceNotFound(\"zf_001\")");
  // The same text with a voice that does exist. It shows that the text really fails, without which
  // the result above would say nothing about the order.
  auto front_end = speak(*engine, bad_text, Voice::v11(VoiceId::Zf002, 1));
  ASSERT_FALSE(front_end.ok());
  EXPECT_EQ(front_end.error().kind(), KokoroErrorKind::G2P);
}

TEST(Synthesis, ModelWithOtherOutputsFails) {
  struct Case {
    const char* model;
    const char* voice;
    Voice speaker;
    // Null where only the error kind is compared and the wording is left open.
    const char* message;
  };
  const Case cases[] = {
      {"waveform_only_v11.onnx", "zf_001", kZf001, "the model has no output \"duration\""},
      {"double_v11.onnx", "zf_001", kZf001, nullptr},
      // Inputs of the other generation: refused by ONNX Runtime.
      {"echo_v10.onnx", "zf_001", kZf001, nullptr},
  };
  for (const Case& c : cases) {
    auto engine = engine_with(SpeechModels::model(c.model), {{c.voice, numbered_pack(8)}});
    ASSERT_TRUE(engine.ok());
    auto samples = speak(*engine, "，", c.speaker);
    ASSERT_FALSE(samples.ok()) << c.model;
    EXPECT_EQ(samples.error().kind(), KokoroErrorKind::OnnxRuntime) << c.model << ": " << samples.error().debug();
    if (c.message) {
      EXPECT_EQ(samples.error().display(), c.message);
    }
  }
}

TEST(Synthesis, ReleasedModelFailsWithModelReleased) {
  auto engine = engine_with(SpeechModels::model("echo_v11.onnx"), {{"zf_001", numbered_pack(8)}});
  ASSERT_TRUE(engine.ok());
  // Taken while the engine is alive. A weak pointer does not keep the model, so it expires when
  // the engine goes.
  std::weak_ptr<ModelLock> model = engine->model();
  // The call below needs a pack of its own, since it bypasses the engine and its voice lookup.
  auto pack = std::make_shared<const VoicePack>(numbered_pack(8));
  // Assigning an error to the result destroys the engine it held. The error value itself is not
  // looked at afterwards.
  engine = err(KokoroError::model_released());  // drops the only engine
  // Calls synth directly, as no engine is left to call synthesize on. It receives the weak pointer
  // and has to report that the model is gone.
  auto samples = rt::block_on(synth(model, "，", pack, kZf001));
  ASSERT_FALSE(samples.ok());
  EXPECT_EQ(samples.error().display(), "ModelReleased");
}

TEST(EngineLoading, EachFileFailsWithItsOwnError) {
  testing::TempDir dir;
  const auto good_voices = dir.path() / "voices.bin";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before an engine reads it.
  std::ofstream(good_voices, std::ios::binary) << testing::voice_map_bytes({{"zf_001", numbered_pack(2)}});
  const auto bad_voices = dir.path() / "bad.bin";
  // The literal is split because a hex escape takes as many hex digits as follow, and would
  // swallow the "ab". The explicit length fixes the content at five bytes.
  std::ofstream(bad_voices, std::ios::binary) << std::string("\x01\x02" "ab\x05", 5);
  const auto model = SpeechModels::model("echo_v11.onnx");
  const auto not_a_model = dir.path() / "not.onnx";
  std::ofstream(not_a_model) << "not a model";

  struct Case {
    const char* name;
    std::filesystem::path model, voices;
    KokoroErrorKind kind;
  };
  // One file is bad in each case and the other is good, so the error kind can be traced to that
  // file.
  const Case cases[] = {
      {"missing voices, good model", model, dir.path() / "none.bin", KokoroErrorKind::Io},
      {"malformed voices", model, bad_voices, KokoroErrorKind::Decode},
      {"missing model", dir.path() / "none.onnx", good_voices, KokoroErrorKind::OnnxRuntime},
      {"not a model", not_a_model, good_voices, KokoroErrorKind::OnnxRuntime},
  };
  for (const Case& c : cases) {
    auto engine = rt::block_on(SpeechEngine::create(c.model, c.voices));
    ASSERT_FALSE(engine.ok()) << c.name;
    EXPECT_EQ(engine.error().kind(), c.kind) << c.name << ": " << engine.error().debug();
  }
  // The two good files together must load. This shows that the failures above came from the
  // replaced file and not from its partner.
  auto loaded = rt::block_on(SpeechEngine::create(model, good_voices));
  ASSERT_TRUE(loaded.ok());
  EXPECT_EQ(loaded->voices().size(), 1u);
}

// The slow model runs `speed` loop steps: 1 is quick, a few million take minutes. A run of
// 50 million steps, once it holds the model lock.
rt::JoinHandle<Result<Samples, KokoroError>> start_endless_run(const SpeechEngine& engine) {
  auto run = rt::spawn(engine.synthesize("，", Voice::v11(VoiceId::Zf001, 50'000'000)));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // A successful try_lock means the run has not started yet. Its result is a temporary that is
  // gone before the sleep, so the probe does not keep the run from taking the lock. After ten
  // seconds the loop gives up silently, which is why callers assert that the lock is held.
  while (engine.model()->try_lock().ok() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return run;
}

TEST(Synthesis, AbandonedRunIsTerminatedAndFreesTheLock) {
  auto engine = engine_with(SpeechModels::model("slow_v11.onnx"), {{"zf_001", numbered_pack(8)}});
  ASSERT_TRUE(engine.ok());
  auto slow = start_endless_run(*engine);
  // Without this check the test could pass on a run that never began, as there would be nothing to
  // terminate.
  ASSERT_FALSE(engine->model()->try_lock().ok());
  // Read before the abort, so the five seconds below cover the abort, the join, the wait for the
  // lock and the quick run.
  const auto aborted = std::chrono::steady_clock::now();
  slow.abort();
  auto joined = rt::block_on(slow.join());
  EXPECT_FALSE(joined.ok());
  // The next call gets the lock once the terminated run has ended, long before the slow one
  // could have finished.
  auto next = speak(*engine, "，", Voice::v11(VoiceId::Zf001, 1));
  ASSERT_TRUE(next.ok()) << next.error().debug();
  EXPECT_LT(std::chrono::steady_clock::now() - aborted, std::chrono::seconds(5));
  // Tokens 0 3 0 plus style value, style length and speed.
  EXPECT_EQ(next->size(), 6u);
}

TEST(Synthesis, SessionOfADroppedEngineLivesUntilTheAbandonedRunHasEnded) {
  auto engine = engine_with(SpeechModels::model("slow_v11.onnx"), {{"zf_001", numbered_pack(8)}});
  ASSERT_TRUE(engine.ok());
  // Observes the model without extending its life, so expired() tells when the last owner has let
  // go.
  std::weak_ptr<ModelLock> model = engine->model();
  auto slow = start_endless_run(*engine);
  ASSERT_FALSE(engine->model()->try_lock().ok());
  engine = err(KokoroError::model_released());  // the engine's last holder goes mid-run
  EXPECT_FALSE(model.expired());                // the run keeps the session
  slow.abort();
  EXPECT_FALSE(rt::block_on(slow.join()).ok());
  // Released once ONNX Runtime's callback has fired for the terminated run.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Polls because the join above reports the aborted task, which may be before the native run has
  // ended and released the model.
  while (!model.expired() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(model.expired());
}

TEST(Synthesis, ARunWaitsUntilTheRunOfAnotherCallHasEnded) {
  auto engine = engine_with(SpeechModels::model("slow_v11.onnx"), {{"zf_001", numbered_pack(8)}});
  ASSERT_TRUE(engine.ok());
  auto endless = start_endless_run(*engine);
  ASSERT_FALSE(engine->model()->try_lock().ok());
  // A quick call (one loop step) started meanwhile does not run beside the endless one.
  auto quick = rt::spawn(engine->synthesize("，，", Voice::v11(VoiceId::Zf001, 1)));
  // One loop step is done long before 300 ms, so a call still unfinished after that must be
  // waiting for the lock.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(quick.is_finished());
  endless.abort();
  EXPECT_FALSE(rt::block_on(endless.join()).ok());
  auto samples = rt::block_on(quick.join());
  // Two results are nested: the outer one says whether the task completed, the inner one whether
  // synthesis succeeded. The inner one may only be read if the outer one is ok.
  ASSERT_TRUE(samples.ok() && samples->ok());
  EXPECT_EQ(samples->value().size(), 7u);  // 0 3 3 0 and the three echoed values
}

TEST(Synthesis, ConcurrentCallsEachGetTheirOwnSamples) {
  // One row: every token is a run of its own, four runs per call, the calls' runs interleaved.
  auto engine = engine_with(SpeechModels::model("slow_v11.onnx"), {{"zf_001", numbered_pack(1)}});
  ASSERT_TRUE(engine.ok());
  auto a = rt::spawn(engine->synthesize("，，", Voice::v11(VoiceId::Zf001, 2'000)));
  auto b = rt::spawn(engine->synthesize("，", Voice::v11(VoiceId::Zf001, 3'000)));
  auto ra = rt::block_on(a.join());
  auto rb = rt::block_on(b.join());
  ASSERT_TRUE(ra.ok() && ra->ok());
  ASSERT_TRUE(rb.ok() && rb->ok());
  // The speeds of 2000 and 3000 mark the samples of each call, so a sample that ended up in the
  // wrong call would show. Every run uses row 0, hence 0.5, and adds four values: 16 samples for
  // the first call and 12 for the second.
  Samples expected_a, expected_b;
  for (std::int64_t id : {0, 3, 3, 0}) append_echo(expected_a, {id}, 0.5f, 4, 2000.0f);
  for (std::int64_t id : {0, 3, 0}) append_echo(expected_b, {id}, 0.5f, 4, 3000.0f);
  EXPECT_EQ(ra->value(), expected_a);
  EXPECT_EQ(rb->value(), expected_b);
}

}  // namespace
}  // namespace scrivly::murmelo
