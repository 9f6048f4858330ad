// Shared pieces of the network tests: the test's own main-thread queue, a loopback HTTP server
// and a scratch folder.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include <unistd.h>

#include "engine/loop/MainThreadQueue.h"
#include "net/Poster.h"

namespace nettest {

using namespace std::chrono_literals;

// The test thread plays the main thread: results run only when it drains.
class TestQueue {
 public:
  net::Poster Poster() { return net::PosterFor(queue_); }
  std::size_t Drain() { return queue_.Drain(); }
  std::size_t Pending() const { return queue_.Pending(); }

  // Waits until at least n actions are queued, for at most limit; false on the limit.
  bool WaitForPending(std::size_t n, std::chrono::milliseconds limit = 10s) const {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (queue_.Pending() < n) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(2ms);
    }
    return true;
  }

  // Drains until done() holds, for at most limit; false on the limit.
  bool DrainUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
      queue_.Drain();
      if (done()) return true;
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(2ms);
    }
  }

 private:
  engine::MainThreadQueue queue_;
};

// A cpp-httplib server on 127.0.0.1 with an ephemeral port, listening from construction.
class LoopbackServer {
 public:
  LoopbackServer() = default;
  ~LoopbackServer() { Stop(); }

  httplib::Server& Routes() { return server_; }

  // Call after the routes are set.
  void Start() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() is ignored until the accept loop runs, so wait for it (bounded).
    for (int i = 0; i < 5000 && !server_.is_running(); ++i) std::this_thread::sleep_for(1ms);
  }

  void Stop() {
    ReleaseWaiters();
    if (thread_.joinable()) {
      server_.stop();
      thread_.join();
    }
  }

  int Port() const { return port_; }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  // For handlers that must answer late: blocks until the test lets go (or 10 s pass).
  void HoldUntilReleased() {
    std::unique_lock lock(holdMutex_);
    holdDone_.wait_for(lock, 10s, [this] { return released_; });
  }
  void ReleaseWaiters() {
    {
      std::lock_guard lock(holdMutex_);
      released_ = true;
    }
    holdDone_.notify_all();
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = -1;
  std::mutex holdMutex_;
  std::condition_variable holdDone_;
  bool released_ = false;
};

// A fresh folder under the build tree named after the running test and the process (tests run
// in parallel processes), removed afterwards.
class ScratchFolder {
 public:
  ScratchFolder() : path_(std::filesystem::path(GM_BINARY_DIR) / "test-scratch" / TestName()) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  static std::string TestName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name() + "." +
                       std::to_string(::getpid());
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    return name;
  }

  std::filesystem::path path_;
};

}  // namespace nettest
