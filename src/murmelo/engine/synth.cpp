// One synthesis: phonemes, tokens, then one model run per piece of at most as many tokens as
// the voice pack has rows, each with the style row for its own length.

#include <algorithm>
#include <chrono>
#include <span>

#include "murmelo/engine/speech_engine.h"
#include "murmelo/front_end/g2p.h"
#include "murmelo/tokenizer/tokenizer.h"
#include "platform/onnx/run.h"

namespace scrivly::murmelo {

namespace {

// The input and output names of each model generation.
struct ModelNames {
  const char* tokens;
  const char* audio;
  const char* duration;  // nullptr: none
};
constexpr ModelNames kV11Names{"input_ids", "waveform", "duration"};
constexpr ModelNames kV10Names{"tokens", "audio", nullptr};

KokoroError ort_error(onnx::Error error) { return KokoroError(OrtFault{error.code, std::move(error.message)}); }

// The first vector of row `n - 1`, or 256 zeros for a row without vectors.
StyleVector style_for(const VoicePack& pack, std::size_t n) {
  const StyleRow& row = pack[n - 1];
  return row.empty() ? StyleVector(kStyleLength, 0.0f) : row.front();
}

// The model lock, held for one run; the lock's owner is kept beside it so the guard never
// outlives its mutex.
struct HeldModel {
  std::shared_ptr<ModelLock> model;
  rt::MutexGuard<std::unique_ptr<onnx::Session>> guard;
};

Result<onnx::Tensor, KokoroError> tensor(onnx::Tensor::Data data, std::vector<std::int64_t> shape) {
  std::int64_t elements = 1;
  for (std::int64_t d : shape) elements *= d;
  const std::size_t length = std::visit([](const auto& v) { return v.size(); }, data);
  if (static_cast<std::size_t>(elements) != length)
    return err(KokoroError(ShapeError{"IncompatibleShape", "incompatible shapes"}));
  return onnx::Tensor::create(std::move(data), std::move(shape)).map_error(ort_error);
}

Result<std::vector<onnx::NamedTensor>, KokoroError> model_inputs(const ModelNames& names, std::span<const std::int64_t> ids,
                                                                 StyleVector style, Voice voice) {
  const auto n = static_cast<std::int64_t>(ids.size());
  const auto l = static_cast<std::int64_t>(style.size());
  std::vector<onnx::NamedTensor> inputs;
  SCRIVLY_TRY_ASSIGN(onnx::Tensor id_tensor, tensor(std::vector<std::int64_t>(ids.begin(), ids.end()), {1, n}));
  inputs.push_back({names.tokens, std::move(id_tensor)});
  SCRIVLY_TRY_ASSIGN(onnx::Tensor style_tensor, tensor(std::move(style), {1, l}));
  inputs.push_back({"style", std::move(style_tensor)});
  onnx::Tensor::Data speed;
  if (is_v11(voice)) {
    SCRIVLY_TRY_ASSIGN(const std::int32_t value, speed_v11(voice));
    speed = std::vector<std::int32_t>{value};
  } else {
    SCRIVLY_TRY_ASSIGN(const float value, speed_v10(voice));
    speed = std::vector<float>{value};
  }
  SCRIVLY_TRY_ASSIGN(onnx::Tensor speed_tensor, tensor(std::move(speed), {1}));
  inputs.push_back({"speed", std::move(speed_tensor)});
  return inputs;
}

// One run of the model on `ids`, its audio appended to `samples`. The lock is held from just
// before the inputs are built until the outputs are copied.
rt::Awaitable<Status<KokoroError>> run_piece(const std::shared_ptr<ModelLock>& model, const ModelNames& names,
                                             std::span<const std::int64_t> ids, StyleVector style, Voice voice,
                                             Samples& samples) {
  Result<onnx::RunOptions, onnx::Error> options = onnx::RunOptions::create();
  if (!options) co_return err(ort_error(std::move(options).error()));
  auto guard = co_await model->lock();
  const onnx::Session& session = **guard;
  // Elapsed time on the monotonic clock: a step of the wall clock never fails a run.
  const auto start = std::chrono::steady_clock::now();
  Result<std::vector<onnx::NamedTensor>, KokoroError> inputs = model_inputs(names, ids, std::move(style), voice);
  if (!inputs) co_return err(std::move(inputs).error());
  auto held = std::make_shared<HeldModel>(HeldModel{model, std::move(guard)});
  // Named awaitables, not temporaries inside co_await expressions (g++ 12, see runtime.h).
  auto run = onnx::run_async(session, std::move(*options), std::move(*inputs), std::move(held));
  Result<onnx::Outputs, onnx::Error> outputs = co_await std::move(run);
  if (!outputs) co_return err(ort_error(std::move(outputs).error()));
  const auto elapsed = std::chrono::steady_clock::now() - start;
  if (elapsed < decltype(elapsed)::zero())
    co_return err(KokoroError(ClockError{std::chrono::duration_cast<std::chrono::nanoseconds>(-elapsed)}));
  Result<std::span<const float>, onnx::Error> audio = outputs->data<float>(names.audio);
  if (!audio) co_return err(ort_error(std::move(audio).error()));
  if (names.duration) {
    Result<std::span<const std::int64_t>, onnx::Error> duration = outputs->data<std::int64_t>(names.duration);
    if (!duration) co_return err(ort_error(std::move(duration).error()));
  }
  samples.insert(samples.end(), audio->begin(), audio->end());
  co_return Unit{};
}

}  // namespace

rt::Awaitable<Result<Samples, KokoroError>> synth(std::weak_ptr<ModelLock> model, std::string text,
                                                  std::shared_ptr<const VoicePack> pack, Voice voice) {
  Result<std::string, G2PError> phonemes = g2p(text, is_v11(voice));
  if (!phonemes) co_return err(KokoroError(std::move(phonemes).error()));
  std::shared_ptr<ModelLock> strong = model.lock();
  if (!strong) co_return err(KokoroError::model_released());
  const ModelNames& names = is_v11(voice) ? kV11Names : kV10Names;
  const std::vector<std::int64_t> tokens = tokenize(*phonemes, is_v11(voice));
  Samples samples;
  // Both generations run piece by piece; a first-generation input longer than its pack gets
  // the same pieces as the second generation's.
  for (std::size_t offset = 0;;) {
    const std::size_t n = std::min(tokens.size() - offset, pack->size());
    if (n == 0) co_return samples;
    const std::span<const std::int64_t> piece(tokens.data() + offset, n);
    offset += n;
    auto run = run_piece(strong, names, piece, style_for(*pack, n), voice, samples);
    Status<KokoroError> ran = co_await std::move(run);
    if (!ran) co_return err(std::move(ran).error());
  }
}

}  // namespace scrivly::murmelo
