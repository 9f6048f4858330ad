// Tests of the main-thread queue: order across threads, drains, and throwing actions.
#include "engine/loop/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "support/LogCapture.h"

namespace {

using engine::MainThreadQueue;
using testing_support::LogCapture;

// Posts actions to the queue, from worker threads or from the test itself, and drains them on the
// test's thread to check order, counts and error handling. In the threaded tests every action
// appends its worker's number and a running index to a plain vector. That needs no lock, because
// the append runs inside Drain and not on the worker that posted it.
struct Seen {
  int thread;
  int seq;
};

// Checks order within each thread only, as the workers may interleave freely. next[t] is the index
// due from thread t, so a lost, repeated or swapped action shows up at once: 0, 1, 3 fails at 3
// because 2 was due. The closing loop catches actions missing from the end, which the first loop
// cannot see.
void ExpectEachThreadInOrder(const std::vector<Seen>& seen, int threads, int perThread) {
  std::vector<int> next(threads, 0);
  for (const Seen& s : seen) {
    ASSERT_EQ(s.seq, next[s.thread]) << "thread " << s.thread;
    ++next[s.thread];
  }
  for (int t = 0; t < threads; ++t) EXPECT_EQ(next[t], perThread);
}

TEST(MainThreadQueue, KeepsEachThreadsPostingOrder) {
  MainThreadQueue queue;
  std::vector<Seen> seen;  // only touched by Drain, on this thread
  constexpr int kThreads = 4;
  constexpr int kEach = 500;
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t) {
    workers.emplace_back([&, t] {
      // t and i are copied into the action because it runs later, when the worker's loop has moved
      // on or ended.
      for (int i = 0; i < kEach; ++i) queue.Post([&seen, t, i] { seen.push_back({t, i}); });
    });
  }
  for (auto& w : workers) w.join();
  EXPECT_EQ(queue.Pending(), static_cast<std::size_t>(kThreads * kEach));
  EXPECT_EQ(queue.Drain(), static_cast<std::size_t>(kThreads * kEach));
  ExpectEachThreadInOrder(seen, kThreads, kEach);
}

TEST(MainThreadQueue, DrainingWhileOthersPostLosesNothing) {
  MainThreadQueue queue;
  std::vector<Seen> seen;
  constexpr int kThreads = 3;
  constexpr int kEach = 400;
  std::atomic<int> finished{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t) {
    workers.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) queue.Post([&seen, t, i] { seen.push_back({t, i}); });
      // Raised after the worker's last Post. Once the loop below reads 3, every action has been
      // posted, though some may have arrived after its latest Drain, so one more Drain follows the
      // joins.
      ++finished;
    });
  }
  while (finished.load() < kThreads) queue.Drain();
  for (auto& w : workers) w.join();
  queue.Drain();
  ExpectEachThreadInOrder(seen, kThreads, kEach);
}

TEST(MainThreadQueue, ActionPostedDuringDrainWaitsForNextDrain) {
  MainThreadQueue queue;
  std::vector<int> order;
  queue.Post([&] {
    order.push_back(1);
    // Posted while the first action runs, yet it must neither run in this drain nor count in its
    // result. Otherwise an action that posts itself again could keep one Drain going forever.
    queue.Post([&] { order.push_back(3); });
  });
  queue.Post([&] { order.push_back(2); });
  EXPECT_EQ(queue.Drain(), 2u);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(queue.Pending(), 1u);
  EXPECT_EQ(queue.Drain(), 1u);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(MainThreadQueue, ThrowingActionIsLoggedAndDrainGoesOn) {
  LogCapture capture;
  MainThreadQueue queue;
  std::vector<int> ran;
  queue.Post([&] { ran.push_back(1); });
  queue.Post([] { throw std::runtime_error("reply broken"); });
  // An int carries no what() text, so this one is logged as a plain Error, while the runtime_error
  // becomes an Exception entry with its message.
  queue.Post([] { throw 42; });
  queue.Post([&] { ran.push_back(4); });
  // Actions that throw count as drained too.
  EXPECT_EQ(queue.Drain(), 4u);
  EXPECT_EQ(ran, (std::vector<int>{1, 4}));
  const auto lines = capture.Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].type, engine::LogType::Exception);
  EXPECT_NE(lines[0].message.find("reply broken"), std::string::npos);
  EXPECT_EQ(lines[1].type, engine::LogType::Error);
}

TEST(MainThreadQueue, EmptyActionIsIgnored) {
  MainThreadQueue queue;
  queue.Post(nullptr);
  EXPECT_EQ(queue.Pending(), 0u);
  EXPECT_EQ(queue.Drain(), 0u);
}

}  // namespace
