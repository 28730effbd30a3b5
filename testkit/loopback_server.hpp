#pragma once
// A tiny HTTP server on the loopback address for network tests: one thread, one connection at a time
// per handler call, answers chosen by a function of the request target.
//
// The address is 127.0.0.1 unless MIRALUNE_LOOPBACK_ADDRESS names another of 127.0.0.0/8, so that runs
// on one machine can keep to addresses of their own; anything else is refused.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// The loopback address the test servers listen on and the benchmarks talk to: $MIRALUNE_LOOPBACK_ADDRESS
// when set and not empty, else 127.0.0.1. Throws std::invalid_argument for a value that is not an
// IPv4 address in 127.0.0.0/8.
inline std::string loopbackAddress() {
  const char* v = std::getenv("MIRALUNE_LOOPBACK_ADDRESS");
  if (v == nullptr || *v == '\0') return "127.0.0.1";
  in_addr a{};
  if (::inet_pton(AF_INET, v, &a) != 1 || (ntohl(a.s_addr) >> 24) != 127)
    throw std::invalid_argument("MIRALUNE_LOOPBACK_ADDRESS is \"" + std::string(v) +
                                "\", not a loopback address (127.0.0.0/8)");
  return v;
}

inline sockaddr_in loopbackSocketAddress(int port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  ::inet_pton(AF_INET, loopbackAddress().c_str(), &a.sin_addr);
  a.sin_port = htons(static_cast<uint16_t>(port));
  return a;
}

// A socket listening on the loopback address at a free port; the port is written to port. Throws
// std::runtime_error when it cannot listen.
inline int listenOnLoopback(int backlog, int& port) {
  sockaddr_in a = loopbackSocketAddress(0);
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    throw std::runtime_error("cannot listen on " + loopbackAddress());
  }
  ::listen(fd, backlog);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  port = ntohs(a.sin_port);
  return fd;
}

class LoopbackServer {
 public:
  struct Answer {
    int status = 200;
    std::string body;
    int delayMs = 0;       // wait before answering
    bool never = false;    // hold the connection open and never answer
  };
  using Handler = std::function<Answer(const std::string& target)>;

  explicit LoopbackServer(Handler h) : handler_(std::move(h)) {
    // Room for every connection of a burst (a list's hundreds of icon downloads start at once).
    fd_ = listenOnLoopback(SOMAXCONN, port_);
    thread_ = std::thread([this] { run(); });
  }
  ~LoopbackServer() {
    stop_ = true;
    thread_.join();
    for (auto& t : workers_) t.join();
    ::close(fd_);
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const { return port_; }
  std::string base() const { return "http://" + loopbackAddress() + ":" + std::to_string(port_); }
  std::vector<std::string> targets() {
    std::lock_guard l(mu_);
    return targets_;
  }

  // A port of the loopback address with nothing listening on it.
  static int closedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = loopbackSocketAddress(0);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
  }

 private:
  void run() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) continue;
      workers_.emplace_back([this, c] { serve(c); });
    }
  }
  void serve(int c) {
    std::string req;
    char buf[4096];
    while (req.find("\r\n\r\n") == std::string::npos && !stop_) {
      pollfd p{c, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      ssize_t n = ::recv(c, buf, sizeof buf, 0);
      if (n <= 0) break;
      req.append(buf, static_cast<size_t>(n));
    }
    std::string target;
    if (auto sp = req.find(' '); sp != std::string::npos) {
      auto sp2 = req.find(' ', sp + 1);
      if (sp2 != std::string::npos) target = req.substr(sp + 1, sp2 - sp - 1);
    }
    {
      std::lock_guard l(mu_);
      targets_.push_back(target);
    }
    Answer a = handler_(target);
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(a.delayMs);
    while (!stop_ && (a.never || std::chrono::steady_clock::now() < until))
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!a.never && !stop_) {
      std::string out = "HTTP/1.1 " + std::to_string(a.status) + " X\r\nContent-Length: " +
                        std::to_string(a.body.size()) + "\r\nConnection: close\r\n\r\n" + a.body;
      ::send(c, out.data(), out.size(), MSG_NOSIGNAL);
    }
    ::close(c);
  }

  Handler handler_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::vector<std::thread> workers_;  // touched by the accept thread only until the destructor joins it
  std::mutex mu_;
  std::vector<std::string> targets_;
};

}  // namespace testsupport
