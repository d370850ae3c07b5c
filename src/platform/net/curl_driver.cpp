/*
 * Runs transfers on one detached thread, which alone adds, drives and removes handles on the multi
 * handle. Other threads only queue an id under the mutex and call multi_wakeup. Each pass of the
 * loop takes both queues, adds the new handles, applies the cancels, lets libcurl work, reports
 * what ended and then waits.
 */
#include "platform/net/curl_driver.h"

#include "platform/net/curl_api.h"

#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace scrivly::net::detail {

struct CurlDriver::State {
  CURLM* multi = nullptr;
  std::mutex mutex;  // guards the two queues
  std::deque<std::pair<std::uint64_t, std::shared_ptr<Transfer>>> to_start;
  std::deque<std::uint64_t> to_cancel;
  std::uint64_t next_id = 1;
  // Driver thread only.
  std::unordered_map<std::uint64_t, std::shared_ptr<Transfer>> running;
  // libcurl reports an ended transfer by its easy handle; this leads back to the id.
  std::unordered_map<CURL*, std::uint64_t> ids;
};

CurlDriver& CurlDriver::shared() {
  static CurlDriver* const driver = new CurlDriver();
  return *driver;
}

CurlDriver::CurlDriver() : state_(std::make_unique<State>()) {
  // Must be set before the thread starts, since the loop uses it without a lock.
  state_->multi = curl().multi_init();
  std::thread([this] { loop(); }).detach();
}

std::uint64_t CurlDriver::new_id() {
  std::lock_guard lock(state_->mutex);
  return state_->next_id++;
}

void CurlDriver::start(std::uint64_t id, std::shared_ptr<Transfer> transfer) {
  {
    std::lock_guard lock(state_->mutex);
    state_->to_start.emplace_back(id, std::move(transfer));
  }
  // A wake-up sent while the loop is not yet polling makes its next multi_poll return at once, so
  // the queued entry does not sit out the wait.
  curl().multi_wakeup(state_->multi);
}

void CurlDriver::cancel(std::uint64_t id) {
  {
    std::lock_guard lock(state_->mutex);
    state_->to_cancel.push_back(id);
  }
  curl().multi_wakeup(state_->multi);
}

void CurlDriver::loop() {
  State& s = *state_;
  auto finish = [&s](std::uint64_t id, CURLcode result) {
    auto found = s.running.find(id);
    // A transfer that has already ended is gone from the map, so a late cancel does not call
    // finished() twice.
    if (found == s.running.end()) return;
    std::shared_ptr<Transfer> transfer = std::move(found->second);
    s.running.erase(found);
    s.ids.erase(transfer->easy());
    curl().multi_remove_handle(s.multi, transfer->easy());
    transfer->finished(result);
  };
  while (true) {
    // Swapping the queues out keeps the mutex free while libcurl and finished() run, so finished()
    // may itself call start() or cancel().
    decltype(s.to_start) starting;
    decltype(s.to_cancel) cancelling;
    {
      std::lock_guard lock(s.mutex);
      starting.swap(s.to_start);
      cancelling.swap(s.to_cancel);
    }
    for (auto& [id, transfer] : starting) {
      CURL* easy = transfer->easy();
      CURLMcode added = curl().multi_add_handle(s.multi, easy);
      if (added != CURLM_OK) {
        transfer->finished(CURLE_FAILED_INIT);
        continue;
      }
      s.ids[easy] = id;
      s.running.emplace(id, std::move(transfer));
    }
    // A cancel can arrive before its start was taken from the queue: starts are handled first.
    for (std::uint64_t id : cancelling) finish(id, CURLE_ABORTED_BY_CALLBACK);

    int still_running = 0;
    curl().multi_perform(s.multi, &still_running);
    int queued = 0;
    while (CURLMsg* message = curl().multi_info_read(s.multi, &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      auto id = s.ids.find(message->easy_handle);
      // Id and result are passed by value: finish() erases this map entry, and removing the handle
      // invalidates the message.
      if (id != s.ids.end()) finish(id->second, message->data.result);
    }
    // The time-out is only an upper bound, 1 second with transfers running and 60 when idle;
    // socket activity or a wake-up ends the wait sooner.
    curl().multi_poll(s.multi, nullptr, 0, s.running.empty() ? 60000 : 1000, nullptr);
  }
}

}  // namespace scrivly::net::detail
