#pragma once
// Input tensors over buffers of our own, and reading output tensors in place.

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/onnx/ort.h"

namespace scrivly::onnx {

// A CPU tensor that owns its data; the OrtValue reads the buffer in place, so the tensor must
// live until every run that uses it has finished.
class Tensor {
 public:
  using Data = std::variant<std::vector<std::int64_t>, std::vector<float>, std::vector<std::int32_t>>;

  // Fails when the element count of `shape` differs from the data's length (ORT_INVALID_ARGUMENT).
  static Result<Tensor, Error> create(Data data, std::vector<std::int64_t> shape);

  const OrtValue* value() const { return value_.get(); }

 private:
  Tensor(Data data, std::vector<std::int64_t> shape) : data_(std::move(data)), shape_(std::move(shape)) {}
  Data data_;  // a vector's buffer stays put when the Tensor is moved
  std::vector<std::int64_t> shape_;
  OwnedValue value_;
};

// The data of an output tensor as T, in place; ORT_INVALID_ARGUMENT when it is not a tensor
// of T's element type.
template <class T>
Result<std::span<const T>, Error> tensor_data(OrtValue* value);

}  // namespace scrivly::onnx
