#pragma once
// A loopback HTTP server (on testsupport::loopbackAddress()) that misbehaves on purpose, one way for
// every connection: never answering, a byte a second, garbage, a 100 MB body with and without a length,
// a close mid-body, a 500 with a JSON body. Each connection has its own thread; all end when the
// server goes.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "testkit/loopback_server.hpp"

namespace testsupport {

enum class Fault { Never, ByteASecond, Garbage, HugeWithLength, HugeWithoutLength, CloseMidBody, Error500 };

class FaultServer {
 public:
  explicit FaultServer(Fault fault) : fault_(fault) {
    fd_ = listenOnLoopback(64, port_);
    // Started in the body, once mu_ and workers_ exist: they are declared after thread_, and run()
    // uses them.
    thread_ = std::thread([this] { run(); });
  }
  // The accept thread is joined first, so workers_ can no longer grow while its threads are
  // joined.
  ~FaultServer() {
    stop_ = true;
    thread_.join();
    std::lock_guard l(mu_);
    for (auto& t : workers_) t.join();
    ::close(fd_);
  }
  FaultServer(const FaultServer&) = delete;
  FaultServer& operator=(const FaultServer&) = delete;

  int port() const { return port_; }
  std::string base() const { return "http://" + loopbackAddress() + ":" + std::to_string(port_); }
  int connections() const { return connections_.load(); }

 private:
  void run() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) continue;
      ++connections_;
      std::lock_guard l(mu_);
      workers_.emplace_back([this, c] { serve(c); });
    }
  }

  // True only once the whole string is handed to the kernel. Short polls and non-blocking sends
  // let stop_ be noticed when the client reads nothing, and MSG_NOSIGNAL turns a vanished client
  // into an error instead of a SIGPIPE.
  bool sendAll(int c, const std::string& s) {
    size_t done = 0;
    while (done < s.size() && !stop_) {
      pollfd p{c, POLLOUT, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      const ssize_t n = ::send(c, s.data() + done, s.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n < 0 && errno != EAGAIN) return false;
      if (n > 0) done += static_cast<size_t>(n);
    }
    return done == s.size();
  }

  // Sleeps in 10 ms slices so that a 60 s hold ends soon after stop_ is set.
  void hold(int ms) {
    for (int waited = 0; waited < ms && !stop_; waited += 10) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }

  void serve(int c) {
    std::string req;
    char buf[4096];
    while (req.find("\r\n\r\n") == std::string::npos && !stop_) {
      pollfd p{c, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      const ssize_t n = ::recv(c, buf, sizeof buf, 0);
      if (n <= 0) break;
      req.append(buf, static_cast<size_t>(n));
    }
    const std::string chunk(64 * 1024, 'x');
    switch (fault_) {
      case Fault::Never: hold(60000); break;
      case Fault::ByteASecond:
        if (sendAll(c, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n"))
          for (int i = 0; i < 100 && !stop_ && sendAll(c, "{"); ++i) hold(1000);
        break;
      // The explicit length is needed because the first byte is zero, which would otherwise end
      // the string at once.
      case Fault::Garbage: sendAll(c, std::string("\x00\xff\x13garbage\r\n\r\n{\"UserName\":", 27)); break;
      case Fault::HugeWithLength:
      case Fault::HugeWithoutLength: {
        const std::string head = fault_ == Fault::HugeWithLength
                                     ? "HTTP/1.1 200 OK\r\nContent-Length: 104857600\r\n\r\n"
                                     : "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";
        // 1600 chunks of 65536 bytes make 104857600, exactly the announced length; a client that
        // hangs up ends the loop early.
        if (sendAll(c, head))
          for (size_t sent = 0; sent < (100u << 20) && sendAll(c, chunk); sent += chunk.size()) {}
        break;
      }
      // Promises 1000 bytes but delivers 17 before the close below.
      case Fault::CloseMidBody: sendAll(c, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n{\"UserName\":\"half"); break;
      case Fault::Error500: {
        const std::string body = "{\"isError\":true,\"Message\":\"server error\"}";
        sendAll(c, "HTTP/1.1 500 Internal Server Error\r\nContent-Type: application/json\r\nContent-Length: " +
                       std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        break;
      }
    }
    ::close(c);
  }

  Fault fault_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::thread thread_;
  std::mutex mu_;
  std::vector<std::thread> workers_;
};

}  // namespace testsupport
