#pragma once
// An HTTP server on 127.0.0.1 for benchmarks: routes are added to server(), then start() serves
// them on a thread of its own until the object is destroyed.

#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

namespace scrivly::bench {

class LoopbackServer {
 public:
  LoopbackServer() = default;
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;
  ~LoopbackServer() {
    if (!thread_.joinable()) return;
    server_.stop();
    thread_.join();
  }

  httplib::Server& server() { return server_; }

  void start() {
    server_.set_tcp_nodelay(true);      // otherwise every small answer waits for a delayed ACK
    server_.set_keep_alive_timeout(1);  // stopping waits for idle connections this long
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  std::string base_url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace scrivly::bench
