// A fixed set of worker threads running queued jobs; the network clients do their I/O here.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace net {

class WorkerPool {
 public:
  // A job sees the pool's stop token, so long transfers can end early at shutdown.
  using Job = std::function<void(std::stop_token)>;

  explicit WorkerPool(std::size_t threadCount);
  ~WorkerPool();  // Shutdown()
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // False once shutdown has begun; the job is then dropped.
  bool Submit(Job job);

  // Drops queued jobs, asks running ones to stop and joins the threads. Idempotent; must not be
  // called from a worker thread.
  void Shutdown();

  std::size_t ThreadCount() const { return threads_.size(); }

 private:
  void Run();

  std::stop_source stop_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> queue_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace net
