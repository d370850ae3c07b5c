#pragma once
// ONNX Runtime through its C API: the library, loaded at first use, its API table, the
// process-wide environment and errors.

#include <onnxruntime_c_api.h>

#include <memory>
#include <string>

#include "platform/base/result.h"

namespace scrivly::onnx {

// The API version asked for; the library beside the add-on is 1.22.
inline constexpr std::uint32_t kApiVersion = 22;

// An error of ONNX Runtime: its OrtErrorCode and message.
struct Error {
  int code = ORT_FAIL;
  std::string message;
  friend bool operator==(const Error&, const Error&) = default;
};

// Loads the library and fetches its API table on the first call; later calls report the same
// outcome. Fails when the library is missing or does not provide kApiVersion.
Status<Error> load();

// The API table; only after load() succeeded (every OrtValue, session and status comes after).
const OrtApi& api();

// The error carried by `status` (which is released), or success for nullptr.
Status<Error> check(OrtStatus* status);

// The process-wide environment named "default", created on first use (loading the library);
// its log messages are dropped. Never destroyed (sessions may be released during process exit).
Result<OrtEnv*, Error> environment();

// Releases a C API object through its Release function.
template <class T, void (*OrtApi::*Release)(T*)>
struct Releaser {
  void operator()(T* p) const {
    if (p) (api().*Release)(p);
  }
};
template <class T, void (*OrtApi::*Release)(T*)>
using Owned = std::unique_ptr<T, Releaser<T, Release>>;

using OwnedValue = Owned<OrtValue, &OrtApi::ReleaseValue>;
using OwnedRunOptions = Owned<OrtRunOptions, &OrtApi::ReleaseRunOptions>;
using OwnedSession = Owned<OrtSession, &OrtApi::ReleaseSession>;
using OwnedSessionOptions = Owned<OrtSessionOptions, &OrtApi::ReleaseSessionOptions>;
using OwnedTypeInfo = Owned<OrtTensorTypeAndShapeInfo, &OrtApi::ReleaseTensorTypeAndShapeInfo>;
using OwnedMemoryInfo = Owned<OrtMemoryInfo, &OrtApi::ReleaseMemoryInfo>;

}  // namespace scrivly::onnx
