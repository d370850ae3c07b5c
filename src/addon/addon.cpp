// The Node-API module: exports `run(argv)`, which starts the application task and returns a
// promise settled from the task's result through a thread-safe function.

#include <napi.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/main/application.h"

namespace {

constexpr const char* kAlreadyRunning = "scrivly is already running in this process";

// One reader at a time owns the terminal. Set by run, cleared on the JavaScript thread just before
// the promise settles, so a second call in the same tick is always refused.
std::atomic<bool> g_running{false};

// The numeric status is the index into the table, so the names must stay in the order of the
// napi_status enum: napi_generic_failure is 9 and picks "GenericFailure". A value past the end,
// from a newer runtime, gives "Unknown".
const char* status_name(napi_status status) {
  static constexpr const char* kNames[] = {
      "Ok", "InvalidArg", "ObjectExpected", "StringExpected", "NameExpected", "FunctionExpected",
      "NumberExpected", "BooleanExpected", "ArrayExpected", "GenericFailure", "PendingException",
      "Cancelled", "EscapeCalledTwice", "HandleScopeMismatch", "CallbackScopeMismatch", "QueueFull",
      "Closing", "BigintExpected", "DateExpected", "ArrayBufferExpected", "DetachableArraybufferExpected",
      "WouldDeadlock", "NoExternalBuffersAllowed", "CannotRunJs"};
  auto index = static_cast<size_t>(status);
  return index < std::size(kNames) ? kNames[index] : "Unknown";
}

// Throws Error(message) with `code` set to the status name, unless an exception is already pending.
void throw_refusal(napi_env env, napi_status status, const std::string& message) {
  bool pending = false;
  // Reading an array element can run a JavaScript getter that throws. That exception is left in
  // place, so the caller sees it and not the refusal built from its status.
  if (napi_is_exception_pending(env, &pending) == napi_ok && pending) return;
  napi_throw_error(env, status_name(status), message.c_str());
}

const char* type_name(napi_valuetype type) {
  switch (type) {
    case napi_undefined: return "Undefined";
    case napi_null: return "Null";
    case napi_boolean: return "Boolean";
    case napi_number: return "Number";
    case napi_string: return "String";
    case napi_symbol: return "Symbol";
    case napi_object: return "Object";
    case napi_function: return "Function";
    case napi_external: return "External";
    case napi_bigint: return "BigInt";
  }
  return "Unknown";
}

// Works in two calls: the first, without a buffer, yields the length in UTF-8 bytes, the second
// copies into a string of that size. A value that is not a string gives nullopt at the first call.
std::optional<std::string> read_utf8(napi_env env, napi_value value) {
  size_t length = 0;
  if (napi_get_value_string_utf8(env, value, nullptr, 0, &length) != napi_ok) return std::nullopt;
  std::string text(length, '\0');
  // The size passed includes the terminating null that Node-API writes. It lands on the string's
  // own terminator, just past its last character.
  if (napi_get_value_string_utf8(env, value, text.data(), length + 1, &length) != napi_ok) return std::nullopt;
  text.resize(length);
  return text;
}

// "Number(1)": the value's type and, where it has one, its text form.
std::string describe_value(napi_env env, napi_value value) {
  napi_valuetype type = napi_undefined;
  napi_typeof(env, value, &type);
  std::string out = type_name(type);
  // Coercing a symbol to a string throws, and for undefined and null the text would only repeat
  // the type name.
  if (type == napi_symbol || type == napi_undefined || type == napi_null || type == napi_external) return out;
  napi_value as_text = nullptr;
  if (napi_coerce_to_string(env, value, &as_text) != napi_ok) {
    bool pending = false;
    napi_value ignored = nullptr;
    // Coercion can run a toString written by the user. If it throws, the exception must be cleared
    // here, or throw_refusal would find it pending and drop its own message.
    if (napi_is_exception_pending(env, &pending) == napi_ok && pending) napi_get_and_clear_last_exception(env, &ignored);
    return out;
  }
  if (auto text = read_utf8(env, as_text)) out += "(" + *text + ")";
  return out;
}

// Copies argv out of the JavaScript array; nullopt after throwing a refusal.
std::optional<std::vector<std::string>> read_arguments(napi_env env, napi_callback_info info) {
  // On input argc is the capacity of argv, on output the number of arguments the caller really
  // passed.
  size_t argc = 1;
  napi_value argv[1] = {nullptr};
  napi_status status = napi_get_cb_info(env, info, &argc, argv, nullptr, nullptr);
  if (status != napi_ok) {
    throw_refusal(env, status, "Failed to initialize napi function call.");
    return std::nullopt;
  }
  napi_value list = argv[0];
  // A call without arguments goes on as undefined and is refused below as not an array.
  if (argc < 1 || list == nullptr) napi_get_undefined(env, &list);

  bool is_array = false;
  status = napi_is_array(env, list, &is_array);
  if (status != napi_ok) {
    throw_refusal(env, status, "Failed to check given napi value is array");
    return std::nullopt;
  }
  if (!is_array) {
    throw_refusal(env, napi_invalid_arg, "Given napi value is not an array");
    return std::nullopt;
  }
  uint32_t length = 0;
  status = napi_get_array_length(env, list, &length);
  if (status != napi_ok) {
    throw_refusal(env, status, "Failed to get Array length");
    return std::nullopt;
  }
  std::vector<std::string> args;
  args.reserve(length);
  for (uint32_t i = 0; i < length; ++i) {
    napi_value element = nullptr;
    status = napi_get_element(env, list, i, &element);
    if (status != napi_ok) {
      throw_refusal(env, status, "Failed to get element with index `" + std::to_string(i) + "`");
      return std::nullopt;
    }
    napi_valuetype type = napi_undefined;
    status = napi_typeof(env, element, &type);
    // Elements are not coerced: [1] is refused with "Number(1)" in the message, and a hole in the
    // array reads as undefined and is refused too.
    if (status != napi_ok || type != napi_string) {
      throw_refusal(env, napi_string_expected,
                    "Failed to convert JavaScript value `" + describe_value(env, element) + "` into a string");
      return std::nullopt;
    }
    auto text = read_utf8(env, element);
    if (!text) {
      throw_refusal(env, napi_string_expected, "Failed to read the string at index `" + std::to_string(i) + "`");
      return std::nullopt;
    }
    args.push_back(std::move(*text));
  }
  return args;
}

// Context of the thread-safe function. It lives on the heap because it must outlast run, and the
// finalizer given to SettleFunction::New deletes it.
struct Settlement {
  Napi::Promise::Deferred deferred;
};

using SettleFunction =
    Napi::TypedThreadSafeFunction<Settlement, scrivly::ApplicationOutcome, [](Napi::Env env, Napi::Function,
                                                                              Settlement* settlement,
                                                                              scrivly::ApplicationOutcome* outcome) {
      // Takes ownership before any return, so the outcome sent from the worker thread is freed on
      // every path.
      std::unique_ptr<scrivly::ApplicationOutcome> owned(outcome);
      // Comes before the test of env, which Node-API passes as null while it tears the function
      // down, so the flag is reset in that case as well.
      g_running.store(false);
      if (env == nullptr || settlement == nullptr || !owned) return;
      if (owned->ok) {
        settlement->deferred.Resolve(env.Undefined());
        return;
      }
      Napi::Error error = Napi::Error::New(env, owned->message);
      error.Set("code", Napi::String::New(env, status_name(napi_generic_failure)));
      settlement->deferred.Reject(error.Value());
    }>;

// Arguments are read before the flag is taken, so a refused argument throws at once and leaves
// g_running untouched. After that, failures of the application arrive as a rejected promise, not
// as an exception.
Napi::Value run(napi_env env, napi_callback_info info) {
  auto args = read_arguments(env, info);
  // The empty value becomes a null napi_value; what JavaScript sees is the exception that
  // read_arguments left pending.
  if (!args) return Napi::Value();

  Napi::Env napi_env_handle(env);
  // Testing and setting in one atomic step lets just one of several callers through, even if they
  // run on different threads.
  if (g_running.exchange(true)) {
    Napi::Error error = Napi::Error::New(napi_env_handle, kAlreadyRunning);
    error.Set("code", Napi::String::New(napi_env_handle, status_name(napi_generic_failure)));
    error.ThrowAsJavaScriptException();
    return Napi::Value();
  }
  auto deferred = Napi::Promise::Deferred::New(napi_env_handle);
  Napi::Promise promise = deferred.Promise();
  auto* settlement = new Settlement{deferred};
  // Queue size 0 means no limit, so BlockingCall does not wait for room. The thread count of 1
  // stands for the application task and is matched by the single Release below. Until then the
  // function also keeps Node's event loop alive.
  SettleFunction settle = SettleFunction::New(
      napi_env_handle, "scrivly.run", 0, 1, settlement,
      [](Napi::Env, void*, Settlement* owned) { delete owned; });

  // The callback runs on a runtime worker thread, where JavaScript values must not be touched. It
  // therefore only queues a heap copy of the outcome, which SettleFunction turns into a settled
  // promise on the JavaScript thread.
  scrivly::start_application(std::move(*args), [settle](scrivly::ApplicationOutcome outcome) mutable {
    settle.BlockingCall(new scrivly::ApplicationOutcome(std::move(outcome)));
    // Must follow the call: releasing gives up the only use of the function, after which the
    // queued outcome is still delivered and the finalizer runs.
    settle.Release();
  });
  return promise;
}

Napi::Object init(Napi::Env env, Napi::Object exports) {
  napi_value function = nullptr;
  napi_status status = napi_create_function(
      env, "run", NAPI_AUTO_LENGTH,
      [](napi_env raw_env, napi_callback_info info) -> napi_value {
        // The function is created through the C interface, so no wrapper translates C++
        // exceptions. A Napi::Error has to become a JavaScript exception here and not unwind into
        // Node.
        try {
          return run(raw_env, info);
        } catch (const Napi::Error& error) {
          error.ThrowAsJavaScriptException();
          return nullptr;
        }
      },
      nullptr, &function);
  if (status != napi_ok) {
    Napi::Error::New(env, "Failed to register function `run`").ThrowAsJavaScriptException();
    return exports;
  }
  exports.Set("run", Napi::Value(env, function));
  return exports;
}

}  // namespace

NODE_API_MODULE(scrivly, init)
