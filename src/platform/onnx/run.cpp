/*
 * Runs a model with RunAsync and resumes the awaiting coroutine from its callback. run_async puts
 * everything the run touches into a RunState, which holds a reference to itself until on_run_done
 * takes it. Completion, cancellation and a refused start may compete for the waiter; each swaps it
 * out under the mutex, and whichever gets it resumes the coroutine.
 */
#include "platform/onnx/run.h"

#include <mutex>
#include <optional>

#include "platform/runtime/completion.h"

namespace scrivly::onnx {

namespace {

using Outcome = Result<Outputs, Error>;

// What one run owns until ONNX Runtime's callback. `self` is the callback's reference.
struct RunState {
  RunOptions options;
  std::vector<NamedTensor> inputs;
  // These pointer arrays refer into `inputs` and `output_names`, which must not change once the
  // constructor has filled them.
  std::vector<const char*> input_names;
  std::vector<const OrtValue*> input_values;
  std::vector<std::string> output_names;
  std::vector<const char*> output_name_pointers;
  std::vector<OrtValue*> outputs;
  std::shared_ptr<void> hold;

  std::mutex mutex;
  std::optional<rt::detail::Waiter<Outcome>> waiter;  // empty once resumed
  // A deliberate cycle that keeps the state alive during the run; on_run_done or the refused path
  // breaks it.
  std::shared_ptr<RunState> self;

  RunState(RunOptions o, std::vector<NamedTensor> in, std::vector<std::string> out_names, std::shared_ptr<void> h)
      : options(std::move(o)), inputs(std::move(in)), output_names(std::move(out_names)), hold(std::move(h)) {
    // Reads the members, as the parameters have already been moved from.
    for (const NamedTensor& input : inputs) {
      input_names.push_back(input.name.c_str());
      input_values.push_back(input.tensor.value());
    }
    for (const std::string& name : output_names) output_name_pointers.push_back(name.c_str());
    // Null slots ask ONNX Runtime to allocate the outputs itself.
    outputs.assign(output_names.size(), nullptr);
  }

  // The filled output array, owned; the array's slots are cleared.
  std::vector<OwnedValue> take_outputs() {
    std::vector<OwnedValue> owned;
    owned.reserve(outputs.size());
    for (OrtValue*& value : outputs) owned.emplace_back(std::exchange(value, nullptr));
    return owned;
  }

  // Releases outputs nobody took, as after a cancelled run, before `hold` and the other members
  // go.
  ~RunState() { take_outputs(); }
};

void on_run_done(void* user_data, OrtValue** /*outputs: our own array*/, size_t, OrtStatusPtr status) {
  auto* state = static_cast<RunState*>(user_data);
  std::shared_ptr<RunState> keep = std::move(state->self);
  // Done before the test for an abandoned run, so the status is released in either case.
  Status<Error> checked = check(status);
  std::optional<rt::detail::Waiter<Outcome>> waiter;
  {
    std::lock_guard lock(state->mutex);
    waiter.swap(state->waiter);
  }
  if (!waiter) return;  // abandoned: everything goes with `keep`, now
  if (!checked) {
    std::move(*waiter).complete(err(std::move(checked).error()));
    return;
  }
  // `hold` moves into the outputs and so lasts as long as the caller keeps them.
  std::move(*waiter).complete(Outputs(state->output_names, state->take_outputs(), std::move(state->hold)));
}

}  // namespace

OrtValue* Outputs::find(std::string_view name) const {
  for (std::size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return values_[i].get();
  return nullptr;
}

Result<RunOptions, Error> RunOptions::create() {
  OrtRunOptions* created = nullptr;
  SCRIVLY_TRY(check(api().CreateRunOptions(&created)));
  return RunOptions(OwnedRunOptions(created));
}

rt::Awaitable<Result<Outputs, Error>> run_async(const Session& session, RunOptions options,
                                                std::vector<NamedTensor> inputs, std::shared_ptr<void> hold) {
  auto state = std::make_shared<RunState>(std::move(options), std::move(inputs), session.output_names(), std::move(hold));
  OrtSession* ort_session = session.get();
  auto start = [state, ort_session](rt::detail::Waiter<Outcome> waiter) {
    {
      // Under the lock, so a cancel from another thread finds the waiter in place.
      std::lock_guard lock(state->mutex);
      state->waiter.emplace(std::move(waiter));
      state->waiter->on_cancel([state] {
        std::optional<rt::detail::Waiter<Outcome>> abandoned;
        {
          std::lock_guard cancel_lock(state->mutex);
          abandoned.swap(state->waiter);
        }
        // The run's callback got the waiter first, so there is nothing left to cancel.
        if (!abandoned) return;
        (void)check(api().RunOptionsSetTerminate(state->options.get()));
        std::move(*abandoned).cancel();
      });
      // Set before RunAsync, because the callback may fire on another thread before that call
      // returns.
      state->self = state;
    }
    Status<Error> started = check(api().RunAsync(ort_session, state->options.get(), state->input_names.data(),
                                                 state->input_values.data(), state->inputs.size(),
                                                 state->output_name_pointers.data(), state->output_names.size(),
                                                 state->outputs.data(), on_run_done, state.get()));
    if (started) return;
    // Refused: the callback never comes.
    std::optional<rt::detail::Waiter<Outcome>> refused;
    {
      std::lock_guard lock(state->mutex);
      refused.swap(state->waiter);
      state->self.reset();
    }
    // A cancel may have taken the waiter in the meantime and already resumed the coroutine.
    if (refused) std::move(*refused).complete(err(std::move(started).error()));
  };
  co_return co_await rt::detail::suspend<Outcome>(std::move(start));
}

}  // namespace scrivly::onnx
