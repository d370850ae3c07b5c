/*
 * Opens a model file as a session and reads its input and output names up front. Each raw object
 * gets an owner right after it is created, so a later failure releases it on return.
 */
#include "platform/onnx/session.h"

namespace scrivly::onnx {

namespace {

using NameGetter = OrtStatus* (*)(const OrtSession*, size_t, OrtAllocator*, char**);

// Works for inputs and outputs alike, depending on the getter passed in. The first failure ends
// the loop and discards the names read so far.
Result<std::vector<std::string>, Error> read_names(const OrtSession* session, std::size_t count, NameGetter get) {
  OrtAllocator* allocator = nullptr;
  SCRIVLY_TRY(check(api().GetAllocatorWithDefaultOptions(&allocator)));
  std::vector<std::string> names;
  names.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    char* name = nullptr;
    SCRIVLY_TRY(check(get(session, i, allocator, &name)));
    names.emplace_back(name);
    // The name was allocated by this allocator and must go back to it, once the string has been
    // copied.
    SCRIVLY_TRY(check(api().AllocatorFree(allocator, name)));
  }
  return names;
}

}  // namespace

Result<std::unique_ptr<Session>, Error> Session::open(const std::filesystem::path& model) {
  // Comes first because it also loads the library, which the api() calls below need.
  SCRIVLY_TRY_ASSIGN(OrtEnv* env, environment());
  OrtSessionOptions* raw_options = nullptr;
  SCRIVLY_TRY(check(api().CreateSessionOptions(&raw_options)));
  OwnedSessionOptions options(raw_options);
  OrtSession* raw_session = nullptr;
  SCRIVLY_TRY(check(api().CreateSession(env, model.c_str(), options.get(), &raw_session)));
  OwnedSession session(raw_session);
  std::size_t input_count = 0, output_count = 0;
  SCRIVLY_TRY(check(api().SessionGetInputCount(session.get(), &input_count)));
  SCRIVLY_TRY(check(api().SessionGetOutputCount(session.get(), &output_count)));
  SCRIVLY_TRY_ASSIGN(std::vector<std::string> inputs, read_names(session.get(), input_count, api().SessionGetInputName));
  SCRIVLY_TRY_ASSIGN(std::vector<std::string> outputs, read_names(session.get(), output_count, api().SessionGetOutputName));
  return std::unique_ptr<Session>(new Session(std::move(session), std::move(inputs), std::move(outputs)));
}

}  // namespace scrivly::onnx
