#pragma once
// The process-wide asynchronous runtime: a multi-threaded Asio io_context for tasks and a
// separate thread pool for blocking work. Created on first use and deliberately never
// destroyed, so no static destructor at process exit races threads still running in it.
// Process exit stops it before the static objects made before it are destroyed: the workers
// finish the handler they are running and run no more (see stop_at_exit).

#include <asio/awaitable.hpp>
#include <asio/io_context.hpp>
#include <asio/strand.hpp>
#include <asio/thread_pool.hpp>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string_view>
#include <type_traits>

#include "platform/base/result.h"

namespace scrivly::rt {

// The coroutine type of every asynchronous operation.
// g++ 12: inside an expression that contains co_await, a lambda or braced temporary with
// non-trivial members can be destroyed twice. Bind it to a named local first, then co_await.
template <class T = void>
using Awaitable = asio::awaitable<T, asio::any_io_executor>;

// What an Awaitable<T> yields as a value: T, or Unit for void.
template <class T>
using Output = std::conditional_t<std::is_void_v<T>, Unit, T>;

// The environment variable that sets the number of worker threads.
inline constexpr std::string_view kWorkerThreadsVariable = "SCRIVLY_WORKER_THREADS";

// The worker count for a value of SCRIVLY_WORKER_THREADS: the value when it is a positive
// decimal integer, else `processors` (at least 1).
std::size_t worker_count_from(std::optional<std::string_view> variable, std::size_t processors);

class Runtime {
 public:
  // The shared runtime, created on first call.
  static Runtime& shared();

  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  asio::io_context& context() { return context_; }
  asio::any_io_executor executor() { return context_.get_executor(); }
  // A new strand on the worker threads: handlers posted to it never run concurrently.
  asio::strand<asio::io_context::executor_type> make_strand() { return asio::make_strand(context_); }
  asio::thread_pool& blocking_pool() { return blocking_pool_; }
  // The number of threads of the blocking pool.
  std::size_t blocking_thread_count() const { return blocking_thread_count_; }

  std::size_t worker_count() const { return worker_count_; }
  // A fresh task id, starting at 1.
  std::uint64_t next_task_id() { return next_task_id_.fetch_add(1, std::memory_order_relaxed); }
  // A pseudo-random number, for choices that must not favour one side.
  std::uint64_t random();
  // True on a worker thread (not a blocking-pool thread).
  bool on_worker_thread() { return context_.get_executor().running_in_this_thread(); }

 private:
  Runtime();
  ~Runtime() = delete;  // never destroyed

  void run_worker();
  // Stops both pools and waits a little for the workers to leave their current handler.
  void stop_at_exit();

  std::size_t worker_count_;
  std::mutex workers_lock_;
  std::condition_variable workers_left_;
  std::size_t running_workers_ = 0;  // guarded by workers_lock_
  asio::io_context context_;
  asio::executor_work_guard<asio::io_context::executor_type> keep_running_;
  std::size_t blocking_thread_count_;
  asio::thread_pool blocking_pool_;
  std::atomic<std::uint64_t> next_task_id_{1};
  std::atomic<std::uint64_t> random_state_;
};


}  // namespace scrivly::rt
