#pragma once
// Helpers for the runtime's tests. Note for coroutine code built with g++ 12: a lambda or a
// braced aggregate temporary inside an expression that contains co_await is destroyed twice;
// bind it to a named local first.

#include "platform/runtime/task.h"
#include "platform/runtime/time.h"

#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>

namespace scrivly::rt::testing {

using namespace std::chrono_literals;

// Polls `condition` every millisecond until it holds. The limit is only a guard that turns a
// hang into a failure: long enough for a loaded machine, never what a test waits for.
inline bool eventually(const std::function<bool()>& condition, Clock::duration limit = 30s) {
  const auto deadline = Clock::now() + limit;
  while (!condition()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// The value of a task that must succeed.
template <class T>
Awaitable<T> join_value(JoinHandle<T> handle) {
  auto result = co_await handle.join();
  if (!result.ok()) throw std::runtime_error(result.error().display());
  co_return std::move(*result);
}

inline double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace scrivly::rt::testing
