/*
 * Loads ONNX Runtime and gives access to its C API table. library() opens it once, load() reports
 * how that went, and api() may be used only after a success. check() converts C statuses into
 * errors, and environment() creates the shared environment on top of these.
 */
#include "platform/onnx/ort.h"

#include <mutex>

#include "platform/base/shared_library.h"

namespace scrivly::onnx {

namespace {

struct Library {
  SharedLibrary library;  // kept open for the table's functions
  const OrtApi* table = nullptr;
};

Error load_error(const GeneralError& error) {
  return Error{ORT_FAIL, "ONNX Runtime could not be loaded: " + error.joined()};
}

Result<Library, Error> open_library() {
  Result<SharedLibrary, GeneralError> library = SharedLibrary::open(SCRIVLY_ORT_LIBRARY_FILE);
  if (!library) return err(load_error(library.error()));
  using GetApiBase = const OrtApiBase* (*)();
  Result<GetApiBase, GeneralError> get_base = library->function<GetApiBase>("OrtGetApiBase");
  if (!get_base) return err(load_error(get_base.error()));
  // GetApi returns null when the library does not offer the requested version, which is reported
  // together with the library's own version.
  const OrtApiBase* base = get_base.value()();
  const OrtApi* table = base ? base->GetApi(kApiVersion) : nullptr;
  if (!table) {
    return err(Error{ORT_FAIL, "ONNX Runtime " + std::string(base ? base->GetVersionString() : "?") +
                                   " does not provide API version " + std::to_string(kApiVersion)});
  }
  return Library{std::move(library).value(), table};
}

// Opened once and kept until exit: sessions may be released during process exit.
const Result<Library, Error>& library() {
  // Initialising the static is thread-safe and happens once, so a failure is kept as well and
  // loading is not tried again.
  static const Result<Library, Error>* const loaded = new Result<Library, Error>(open_library());
  return *loaded;
}

void drop_log_message(void*, OrtLoggingLevel, const char*, const char*, const char*, const char*) {}

}  // namespace

Status<Error> load() {
  if (!library()) return err(library().error());
  return Unit{};
}

const OrtApi& api() { return *library().value().table; }

Status<Error> check(OrtStatus* status) {
  if (!status) return Unit{};
  // The message belongs to the status, so it is copied before the release.
  Error error{static_cast<int>(api().GetErrorCode(status)), api().GetErrorMessage(status)};
  api().ReleaseStatus(status);
  return err(std::move(error));
}

Result<OrtEnv*, Error> environment() {
  SCRIVLY_TRY(load());
  static std::mutex mutex;
  static OrtEnv* env = nullptr;  // deliberately never released
  std::lock_guard lock(mutex);
  // env is set only after a success, so a failed creation is tried again on the next call, unlike
  // a failed load.
  if (env) return env;
  OrtEnv* created = nullptr;
  SCRIVLY_TRY(check(api().CreateEnvWithCustomLogger(drop_log_message, nullptr, ORT_LOGGING_LEVEL_FATAL, "default", &created)));
  env = created;
  return env;
}

}  // namespace scrivly::onnx
