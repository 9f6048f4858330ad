// Deadlines for the connections' blocking reads and writes: one thread looks over them and cuts
// (shuts down) a connection past its deadline, so a client sending a byte now and then cannot
// hold a connection, and a connection thread never waits for ever.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace gmserver {

class ConnectionDeadlines {
 public:
  using Clock = std::chrono::steady_clock;

  ConnectionDeadlines();
  ~ConnectionDeadlines();
  ConnectionDeadlines(const ConnectionDeadlines&) = delete;
  ConnectionDeadlines& operator=(const ConnectionDeadlines&) = delete;

  // One connection's deadline, watched from construction to destruction; none at first.
  class Watch {
   public:
    Watch(ConnectionDeadlines& owner, int fd);
    ~Watch();
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    // The connection is cut when what it does now has not ended within the time given.
    void Within(std::chrono::milliseconds time);
    void Clear();

   private:
    ConnectionDeadlines& owner_;
    int id_;
  };

 private:
  struct Entry {
    int fd;
    Clock::time_point deadline = Clock::time_point::max();
  };
  void Run();

  std::mutex mutex_;
  std::condition_variable stop_;
  bool stopping_ = false;
  std::map<int, Entry> entries_;
  int next_ = 0;
  std::thread thread_;
};

}  // namespace gmserver
