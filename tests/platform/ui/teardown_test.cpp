// A tree destroyed while its futures wait on other threads: every completion that comes after
// must find nothing of the tree (run under the sanitizer build, any report fails).

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/http_client.h"
#include "platform/runtime/blocking.h"
#include "platform/runtime/semaphore.h"
#include "platform/runtime/time.h"
#include "platform/ui/async_hooks.h"
#include "platform/ui/headless.h"
#include "platform/ui/hooks.h"
#include "test_components.h"

namespace scrivly::ui {
namespace {

using namespace std::chrono_literals;
using testing::label;

// Where a request stops for good.
enum class Stall { Answer, PartHeaders, PartBody };

// A loopback server that takes each connection, reads its request, answers up to `stall` and then
// holds the connection open. It counts the requests that have reached their stall point.
class StallingServer {
 public:
  explicit StallingServer(Stall stall) : stall_(stall) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(::listen(listener_, 128), 0);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    EXPECT_EQ(::pipe(stop_), 0);
    thread_ = std::thread([this] { serve(); });
  }
  ~StallingServer() {
    (void)!::write(stop_[1], "x", 1);
    thread_.join();
    for (int fd : connections_) ::close(fd);
    ::close(listener_);
    ::close(stop_[0]);
    ::close(stop_[1]);
  }

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/page"; }
  std::size_t stalled() {
    std::lock_guard lock(mutex_);
    return stalled_;
  }
  // Waits for the event, not for a time: true once `count` requests have stalled.
  bool wait_stalled(std::size_t count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, 30s, [&] { return stalled_ >= count; });
  }

 private:
  void serve() {
    for (;;) {
      pollfd fds[] = {{listener_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
      ::poll(fds, 2, -1);
      if (fds[1].revents) return;
      int fd = ::accept(listener_, nullptr, nullptr);
      if (fd < 0) continue;
      connections_.push_back(fd);
      read_request(fd);
      const char* reply = stall_ == Stall::PartHeaders ? "HTTP/1.1 200 OK\r\nContent-Ty"
                          : stall_ == Stall::PartBody  ? "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nfirst part"
                                                       : "";
      if (*reply) (void)!::send(fd, reply, std::char_traits<char>::length(reply), MSG_NOSIGNAL);
      std::lock_guard lock(mutex_);
      ++stalled_;
      changed_.notify_all();
    }
  }
  static void read_request(int fd) {
    std::string request;
    char chunk[1024];
    while (request.find("\r\n\r\n") == std::string::npos) {
      ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
      if (n <= 0) return;
      request.append(chunk, static_cast<std::size_t>(n));
    }
  }

  Stall stall_;
  int listener_ = -1;
  int stop_[2] = {-1, -1};
  int port_ = 0;
  std::vector<int> connections_;  // the server thread's own
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t stalled_ = 0;
  std::thread thread_;
};

struct FetchProps {
  std::shared_ptr<const net::HttpClient> client;
  std::string url;
  State<std::string> shown;
};

// A page whose future fetches one URL and shows the outcome.
Element Fetching(Hooks& hooks, FetchProps props) {
  ui::use_future(hooks, [client = props.client, url = props.url, shown = props.shown]() mutable -> rt::Awaitable<void> {
    auto response = co_await client->get(url);
    shown.set(response.ok() ? response->text() : response.error().display());
  });
  return label(props.shown.get());
}

std::shared_ptr<const net::HttpClient> make_client() {
  auto client = net::HttpClient::create({});
  EXPECT_TRUE(client.ok());
  return std::make_shared<const net::HttpClient>(std::move(client).value());
}

constexpr int kRounds = 40;

TEST(Teardown, ATreeDestroyedWhileItsRequestStallsIsNeverTouchedAgain) {
  for (Stall stall : {Stall::Answer, Stall::PartHeaders, Stall::PartBody}) {
    SCOPED_TRACE(static_cast<int>(stall));
    StallingServer server(stall);
    auto client = make_client();
    for (int round = 0; round < kRounds; ++round) {
      auto shown = State<std::string>::detached("");
      {
        HeadlessTerminal term([&] { return component<Fetching>({client, server.url(), shown}); }, 20, 1);
        ASSERT_TRUE(server.wait_stalled(static_cast<std::size_t>(round) + 1));
      }
      EXPECT_EQ(shown.get(), "") << "the request cannot have ended";
    }
  }
}

TEST(Teardown, ATreeDestroyedAtOnceLeavesItsRequestWhereverItIs) {
  // No wait at all: the tree goes while the request is queued, connecting or half sent.
  StallingServer server(Stall::PartBody);
  auto client = make_client();
  for (int round = 0; round < kRounds; ++round) {
    auto shown = State<std::string>::detached("");
    HeadlessTerminal term([&] { return component<Fetching>({client, server.url(), shown}); }, 20, 1);
  }
}

struct WaitProps {
  std::shared_ptr<rt::Semaphore> gate;
  std::shared_ptr<std::atomic<int>> blocking_done;
};

// A page that waits in line for a permit (as a rate limit does), on a timer and on the
// blocking pool.
Element Waiting(Hooks& hooks, WaitProps props) {
  ui::use_future(hooks, [gate = props.gate]() -> rt::Awaitable<void> { auto permit = co_await gate->acquire(); });
  ui::use_future(hooks, []() -> rt::Awaitable<void> { co_await rt::sleep(1h); });
  ui::use_future(hooks, [done = props.blocking_done]() -> rt::Awaitable<void> {
    auto work = [done] {
      std::this_thread::sleep_for(1ms);
      ++*done;
    };
    auto blocking = rt::spawn_blocking(std::move(work));  // named locals, not temporaries (g++ 12)
    co_await std::move(blocking);
  });
  return Element{};
}

TEST(Teardown, ATreeDestroyedWhileWaitingOnAPermitATimerAndTheBlockingPool) {
  auto gate = std::make_shared<rt::Semaphore>(0);
  auto done = std::make_shared<std::atomic<int>>(0);
  for (int round = 0; round < kRounds; ++round) {
    HeadlessTerminal term([&] { return component<Waiting>({gate, done}); }, 20, 1);
    if (round % 2 == 0) gate->add_permits(1);  // every other round the permit is on its way at the end
  }
  EXPECT_EQ(gate->waiter_count(), 0u) << "every cancelled wait has left the line";
}

}  // namespace
}  // namespace scrivly::ui
