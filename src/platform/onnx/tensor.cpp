/*
 * Wraps vectors as ONNX Runtime input tensors and gives typed views of output tensors, with the
 * elements left where they are. Tensor::create checks the shape, loads the runtime and moves both
 * vectors into the Tensor before it makes the OrtValue over them. tensor_data asks the runtime
 * what a value holds and casts its data pointer once the kind and element type are confirmed.
 */
#include "platform/onnx/tensor.h"


namespace scrivly::onnx {

namespace {

// A T other than float and int64 maps to INT32, so a new alternative in Tensor::Data needs its own
// branch here.
template <class T>
constexpr ONNXTensorElementDataType element_type() {
  if constexpr (std::is_same_v<T, float>) return ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT;
  else if constexpr (std::is_same_v<T, std::int64_t>) return ONNX_TENSOR_ELEMENT_DATA_TYPE_INT64;
  else return ONNX_TENSOR_ELEMENT_DATA_TYPE_INT32;
}

// Made on the first call and kept for the life of the process.
const OrtMemoryInfo* cpu_memory() {
  static OrtMemoryInfo* const info = [] {
    OrtMemoryInfo* created = nullptr;
    // Cannot fail for the CPU allocator; a failure leaves nullptr, which CreateTensor refuses.
    (void)check(api().CreateCpuMemoryInfo(OrtArenaAllocator, OrtMemTypeDefault, &created));
    return created;
  }();
  return info;
}

}  // namespace

Result<Tensor, Error> Tensor::create(Data data, std::vector<std::int64_t> shape) {
  std::int64_t elements = 1;
  // An empty shape leaves 1, so a scalar needs exactly one element; {2, 3} needs 6.
  for (std::int64_t d : shape) elements *= d;
  const std::size_t length = std::visit([](const auto& v) { return v.size(); }, data);
  if (elements < 0 || static_cast<std::size_t>(elements) != length)
    return err(Error{ORT_INVALID_ARGUMENT, "data of " + std::to_string(length) + " elements for a shape of " +
                                               std::to_string(elements)});
  SCRIVLY_TRY(load());
  Tensor tensor(std::move(data), std::move(shape));
  auto make = [&](auto& values) -> Status<Error> {
    using T = typename std::decay_t<decltype(values)>::value_type;
    OrtValue* created = nullptr;
    SCRIVLY_TRY(check(api().CreateTensorWithDataAsOrtValue(cpu_memory(), values.data(), values.size() * sizeof(T),
                                                           tensor.shape_.data(), tensor.shape_.size(),
                                                           element_type<T>(), &created)));
    tensor.value_.reset(created);
    return Unit{};
  };
  // Visits tensor.data_ and not the moved-from parameter, since the OrtValue keeps that buffer's
  // address.
  SCRIVLY_TRY(std::visit(make, tensor.data_));
  return tensor;
}

template <class T>
Result<std::span<const T>, Error> tensor_data(OrtValue* value) {
  ONNXType type = ONNX_TYPE_UNKNOWN;
  SCRIVLY_TRY(check(api().GetValueType(value, &type)));
  if (type != ONNX_TYPE_TENSOR) return err(Error{ORT_INVALID_ARGUMENT, "the output is not a tensor"});
  OrtTensorTypeAndShapeInfo* raw_info = nullptr;
  SCRIVLY_TRY(check(api().GetTensorTypeAndShape(value, &raw_info)));
  // Owned from here on, so the early returns below release it.
  OwnedTypeInfo info(raw_info);
  ONNXTensorElementDataType element = ONNX_TENSOR_ELEMENT_DATA_TYPE_UNDEFINED;
  std::size_t count = 0;
  SCRIVLY_TRY(check(api().GetTensorElementType(info.get(), &element)));
  SCRIVLY_TRY(check(api().GetTensorShapeElementCount(info.get(), &count)));
  if (element != element_type<T>())
    return err(Error{ORT_INVALID_ARGUMENT, "the output's element type is " + std::to_string(element) + ", not " +
                                               std::to_string(element_type<T>())});
  void* data = nullptr;
  SCRIVLY_TRY(check(api().GetTensorMutableData(value, &data)));
  // An empty tensor gives an empty span whatever its data pointer is.
  if (count == 0) return std::span<const T>();
  return std::span<const T>(static_cast<const T*>(data), count);
}

// The template's body is in this file alone, so tensor_data links for just these two types.
template Result<std::span<const float>, Error> tensor_data<float>(OrtValue*);
template Result<std::span<const std::int64_t>, Error> tensor_data<std::int64_t>(OrtValue*);

}  // namespace scrivly::onnx
