/*
 * Runs a small speech model through the ONNX wrapper: opening a session, building tensors, running
 * them and reading the outputs by name. Inputs are moved into run_async together with a holder
 * object, and the outputs then keep that holder alive. Failures at each stage come back as results
 * with a code and a message. The tests need the model file that SpeechModels locates.
 */
#include "platform/onnx/session.h"

#include <gtest/gtest.h>

#include "murmelo/support/speech_model_files.h"
#include "platform/onnx/run.h"
#include "platform/onnx/tensor.h"
#include "platform/runtime/task.h"

namespace scrivly::onnx {
namespace {

using testing::SpeechModels;

TEST(OnnxSession, ReadsTheModelsInputAndOutputNames) {
  auto session = Session::open(SpeechModels::model("echo_v11.onnx"));
  ASSERT_TRUE(session.ok()) << session.error().message;
  EXPECT_EQ((*session)->input_names(), (std::vector<std::string>{"input_ids", "style", "speed"}));
  EXPECT_EQ((*session)->output_names(), (std::vector<std::string>{"waveform", "duration"}));
  auto missing = Session::open("/nonexistent/model.onnx");
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().code, ORT_OK);
}

TEST(OnnxTensor, DataMustFillItsShape) {
  EXPECT_TRUE(Tensor::create(std::vector<std::int64_t>{1, 2, 3}, {1, 3}).ok());
  // A shape of {1, 3} needs 1 * 3 = 3 elements, so two are refused when the tensor is created,
  // before any run.
  auto short_data = Tensor::create(std::vector<float>{1, 2}, {1, 3});
  ASSERT_FALSE(short_data.ok());
  EXPECT_EQ(short_data.error().code, ORT_INVALID_ARGUMENT);
}

TEST(OnnxRun, OutputsAreReadByNameAndElementType) {
  auto session = Session::open(SpeechModels::model("echo_v11.onnx"));
  ASSERT_TRUE(session.ok());
  std::vector<NamedTensor> inputs;
  inputs.push_back({"input_ids", Tensor::create(std::vector<std::int64_t>{0, 7, 0}, {1, 3}).value()});
  inputs.push_back({"style", Tensor::create(std::vector<float>{0.25f, 1.0f}, {1, 2}).value()});
  inputs.push_back({"speed", Tensor::create(std::vector<std::int32_t>{2}, {1}).value()});
  auto hold = std::make_shared<int>(0);
  // The weak pointer watches the holder without owning it. The shared pointer is moved into the
  // run, so the test itself keeps no reference that could hide an early or late release.
  std::weak_ptr<int> held = hold;
  auto outputs = rt::block_on(run_async(**session, RunOptions::create().value(), std::move(inputs), std::move(hold)));
  ASSERT_TRUE(outputs.ok()) << outputs.error().message;
  EXPECT_FALSE(held.expired());  // goes with the outputs
  auto waveform = outputs->data<float>("waveform");
  ASSERT_TRUE(waveform.ok());
  // The waveform begins with the ids 0, 7, 0 as floats, which shows that the input data went
  // through the model.
  EXPECT_EQ(std::vector<float>(waveform->begin(), waveform->end()), (std::vector<float>{0, 7, 0, 0.25f, 2, 2}));
  auto duration = outputs->data<std::int64_t>("duration");
  ASSERT_TRUE(duration.ok());
  EXPECT_EQ(std::vector<std::int64_t>(duration->begin(), duration->end()), (std::vector<std::int64_t>{1, 3}));
  // Asking for another element type than the output has is an error, not a conversion.
  EXPECT_EQ(outputs->data<std::int64_t>("waveform").error().code, ORT_INVALID_ARGUMENT);
  EXPECT_EQ(outputs->data<float>("audio").error().message, "the model has no output \"audio\"");
  // Assigning an error destroys the outputs held by the result, and with them the last reference
  // to the holder.
  outputs = err(Error{});
  EXPECT_TRUE(held.expired());
}

TEST(OnnxRun, RefusedInputsFailWithTheRuntimesMessage) {
  auto session = Session::open(SpeechModels::model("echo_v11.onnx"));
  ASSERT_TRUE(session.ok());
  std::vector<NamedTensor> inputs;
  // The model has no input called "tokens", and its own three inputs are not supplied.
  inputs.push_back({"tokens", Tensor::create(std::vector<std::int64_t>{0, 0}, {1, 2}).value()});
  auto outputs = rt::block_on(run_async(**session, RunOptions::create().value(), std::move(inputs), nullptr));
  ASSERT_FALSE(outputs.ok());
  // The wording belongs to the runtime, so the test asks only that there is some.
  EXPECT_FALSE(outputs.error().message.empty());
}

}  // namespace
}  // namespace scrivly::onnx
