#pragma once
// One inference session over a model file, with the names of its inputs and outputs.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/onnx/ort.h"

namespace scrivly::onnx {

class Session {
 public:
  // A session with default options on the default CPU provider.
  static Result<std::unique_ptr<Session>, Error> open(const std::filesystem::path& model);

  OrtSession* get() const { return session_.get(); }
  const std::vector<std::string>& input_names() const { return inputs_; }
  const std::vector<std::string>& output_names() const { return outputs_; }

 private:
  Session(OwnedSession session, std::vector<std::string> inputs, std::vector<std::string> outputs)
      : session_(std::move(session)), inputs_(std::move(inputs)), outputs_(std::move(outputs)) {}

  OwnedSession session_;
  std::vector<std::string> inputs_;
  std::vector<std::string> outputs_;
};

}  // namespace scrivly::onnx
