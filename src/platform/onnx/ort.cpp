#include "platform/onnx/ort.h"

#include <cstdlib>
#include <cstdio>
#include <mutex>

namespace scrivly::onnx {

namespace {

void drop_log_message(void*, OrtLoggingLevel, const char*, const char*, const char*, const char*) {}

}  // namespace

const OrtApi& api() {
  static const OrtApi* const table = [] {
    const OrtApi* found = OrtGetApiBase()->GetApi(kApiVersion);
    if (!found) {
      std::fprintf(stderr, "ONNX Runtime %s does not provide API version %u\n", OrtGetApiBase()->GetVersionString(),
                   static_cast<unsigned>(kApiVersion));
      std::abort();
    }
    return found;
  }();
  return *table;
}

Status<Error> check(OrtStatus* status) {
  if (!status) return Unit{};
  Error error{static_cast<int>(api().GetErrorCode(status)), api().GetErrorMessage(status)};
  api().ReleaseStatus(status);
  return err(std::move(error));
}

Result<OrtEnv*, Error> environment() {
  static std::mutex mutex;
  static OrtEnv* env = nullptr;  // deliberately never released
  std::lock_guard lock(mutex);
  if (env) return env;
  OrtEnv* created = nullptr;
  SCRIVLY_TRY(check(api().CreateEnvWithCustomLogger(drop_log_message, nullptr, ORT_LOGGING_LEVEL_FATAL, "default", &created)));
  env = created;
  return env;
}

}  // namespace scrivly::onnx
