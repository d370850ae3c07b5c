#include "platform/runtime/runtime.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <new>
#include <thread>

#include <asio/error.hpp>

namespace scrivly::rt {

std::size_t worker_count_from(std::optional<std::string_view> variable, std::size_t processors) {
  const std::size_t fallback = std::max<std::size_t>(processors, 1);
  if (!variable || variable->empty()) return fallback;
  std::size_t count = 0;
  const char* end = variable->data() + variable->size();
  auto [stop, error] = std::from_chars(variable->data(), end, count);
  if (error != std::errc() || stop != end || count == 0) return fallback;
  return count;
}

namespace {

std::size_t processor_count() { return std::max<std::size_t>(std::thread::hardware_concurrency(), 1); }

std::size_t configured_worker_count() {
  const char* value = std::getenv(std::string(kWorkerThreadsVariable).c_str());
  return worker_count_from(value ? std::optional<std::string_view>(value) : std::nullopt, processor_count());
}

// Blocking work waits on disks, decompression and model loading: keep a few threads even on
// small machines.
std::size_t blocking_pool_size() { return std::max<std::size_t>(processor_count(), 4); }

std::uint64_t splitmix64(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

}  // namespace

Runtime::Runtime()
    : worker_count_(configured_worker_count()),
      context_(static_cast<int>(worker_count_)),
      keep_running_(asio::make_work_guard(context_)),
      blocking_thread_count_(blocking_pool_size()),
      blocking_pool_(blocking_thread_count_),
      random_state_(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())) {
  running_workers_ = worker_count_;
  for (std::size_t i = 0; i < worker_count_; ++i) {
    std::thread([this] { run_worker(); }).detach();
  }
}

void Runtime::run_worker() {
  // A handler that throws is a fault nobody would see: it leaves run() and the thread, and
  // std::terminate reports it (the terminate handler restores the terminal first).
  context_.run();
  std::lock_guard lock(workers_lock_);
  --running_workers_;
  workers_left_.notify_all();
}

void Runtime::stop_at_exit() {
  context_.stop();
  blocking_pool_.stop();
  // Handlers are short; one that is not still must not hold up the exit for long.
  std::unique_lock lock(workers_lock_);
  workers_left_.wait_for(lock, std::chrono::seconds(2), [this] { return running_workers_ == 0; });
}

Runtime& Runtime::shared() {
  // Constructed in place once and never destroyed (see the header).
  alignas(Runtime) static unsigned char storage[sizeof(Runtime)];
  static Runtime* const runtime = [] {
    // Static objects are destroyed at exit in the reverse order of their making, and exit
    // handlers run in that same order: what handlers use on every error path (Asio's error
    // categories) is made first, so it outlives the workers.
    asio::error::get_system_category();
    asio::error::get_misc_category();
    Runtime* made = new (storage) Runtime();
    std::atexit([] { Runtime::shared().stop_at_exit(); });
    return made;
  }();
  return *runtime;
}

std::uint64_t Runtime::random() {
  return splitmix64(random_state_.fetch_add(0x9e3779b97f4a7c15ULL, std::memory_order_relaxed));
}

}  // namespace scrivly::rt
