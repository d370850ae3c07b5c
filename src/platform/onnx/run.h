#pragma once
// One asynchronous model run (RunAsync). The awaiting coroutine resumes from ONNX Runtime's
// completion callback; no worker thread blocks while the model runs.
//
// Everything the run reads or writes (the inputs, the output array, the run options, the
// session and whatever the caller hands in as `hold`, such as the model lock) stays alive until
// that callback has fired. Cancelling the awaiting coroutine only tells the run to terminate
// (RunOptionsSetTerminate) and resumes the coroutine at once with asio's operation_aborted;
// the memory and `hold` are released after the callback, never under a running session.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/onnx/session.h"
#include "platform/onnx/tensor.h"
#include "platform/runtime/runtime.h"

namespace scrivly::onnx {

struct NamedTensor {
  std::string name;
  Tensor tensor;
};

// The outputs of a finished run, by the session's output names. `hold` goes with them.
class Outputs {
 public:
  Outputs(std::vector<std::string> names, std::vector<OwnedValue> values, std::shared_ptr<void> hold)
      : names_(std::move(names)), values_(std::move(values)), hold_(std::move(hold)) {}

  // The output of this name, or nullptr.
  OrtValue* find(std::string_view name) const;
  // The output's data as T: ORT_FAIL naming a missing output, ORT_INVALID_ARGUMENT for
  // another element type.
  template <class T>
  Result<std::span<const T>, Error> data(std::string_view name) const {
    OrtValue* value = find(name);
    if (!value) return err(Error{ORT_FAIL, "the model has no output \"" + std::string(name) + "\""});
    return tensor_data<T>(value);
  }

 private:
  std::vector<std::string> names_;
  std::vector<OwnedValue> values_;
  std::shared_ptr<void> hold_;
};

// A run's options; `terminate()` may be called from any thread.
class RunOptions {
 public:
  static Result<RunOptions, Error> create();
  OrtRunOptions* get() const { return options_.get(); }

 private:
  explicit RunOptions(OwnedRunOptions options) : options_(std::move(options)) {}
  OwnedRunOptions options_;
};

// Runs `session` on `inputs`, asking for every output of the session. `session` must stay
// alive until the callback: pass an owner of it in `hold`.
rt::Awaitable<Result<Outputs, Error>> run_async(const Session& session, RunOptions options,
                                                std::vector<NamedTensor> inputs, std::shared_ptr<void> hold);

}  // namespace scrivly::onnx
