#pragma once
// A loopback HTTP server whose handlers write the raw response bytes themselves, so that tests
// can send any status, announce a length and cut the body short, or drip bytes slowly. Every
// connection serves one request and is then closed.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace scrivly::testing {

struct RawRequest {
  std::string path;
  std::optional<std::string> range;  // the Range header's value
};

class RawConnection {
 public:
  RawConnection(int fd, const std::atomic<bool>& stopping) : fd_(fd), stopping_(stopping) {
#if !defined(MSG_NOSIGNAL)
    // macOS asks for it per socket, not per send.
    const int on = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_NOSIGPIPE, &on, sizeof on);
#endif
  }
  // False once the peer has gone or the server stops.
  bool write(const std::string& bytes) {
    if (stopping_) return false;
#if defined(MSG_NOSIGNAL)
    constexpr int kNoSignal = MSG_NOSIGNAL;
#else
    constexpr int kNoSignal = 0;
#endif
    return ::send(fd_, bytes.data(), bytes.size(), kNoSignal) == static_cast<ssize_t>(bytes.size());
  }
  // Sleeps in small steps; false when the server stops meanwhile.
  bool pause(std::chrono::milliseconds duration) {
    auto until = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < until) {
      if (stopping_) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

 private:
  int fd_;
  const std::atomic<bool>& stopping_;
};

class RawHttpServer {
 public:
  using Handler = std::function<void(const RawRequest&, RawConnection&)>;

  explicit RawHttpServer(Handler handler) : handler_(std::move(handler)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 16);
    socklen_t size = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { accept_loop(); });
  }
  ~RawHttpServer() {
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    acceptor_.join();
    for (std::thread& t : connections_) t.join();
  }

  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  std::vector<RawRequest> requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  void accept_loop() {
    while (!stopping_) {
      int fd = ::accept(listener_, nullptr, nullptr);
      if (fd < 0) return;
      std::lock_guard lock(mutex_);
      connections_.emplace_back([this, fd] { serve(fd); });
    }
  }

  void serve(int fd) {
    std::string head;
    char buffer[1024];
    while (head.find("\r\n\r\n") == std::string::npos) {
      ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      head.append(buffer, static_cast<size_t>(got));
    }
    RawRequest request;
    std::size_t space = head.find(' ');
    if (space != std::string::npos) request.path = head.substr(space + 1, head.find(' ', space + 1) - space - 1);
    for (std::string name : {"\r\nRange: ", "\r\nrange: "}) {
      std::size_t at = head.find(name);
      if (at != std::string::npos) request.range = head.substr(at + name.size(), head.find("\r\n", at + 2) - at - name.size());
    }
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(request);
    }
    RawConnection connection(fd, stopping_);
    handler_(request, connection);
    ::shutdown(fd, SHUT_WR);
    ::close(fd);
  }

  Handler handler_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  std::mutex mutex_;
  std::vector<std::thread> connections_;
  std::vector<RawRequest> requests_;
};

// A response head: the status line, the given headers and "Connection: close".
inline std::string response_head(const std::string& status, const std::vector<std::string>& headers) {
  std::string head = "HTTP/1.1 " + status + "\r\n";
  for (const std::string& h : headers) head += h + "\r\n";
  return head + "Connection: close\r\n\r\n";
}

}  // namespace scrivly::testing
