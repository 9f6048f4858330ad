// Single instances: one object however many threads ask for it first.
#include "core/app/Singleton.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

std::atomic<int> racedConstructions{0};

struct Raced : game::Singleton<Raced> {
  Raced() {
    ++racedConstructions;
    // Widen the window in which a second unlocked creation would slip in.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
};

TEST(Singleton, ConcurrentFirstUseMakesOneInstance) {
  constexpr int kThreads = 8;
  std::latch start(kThreads);
  std::vector<Raced*> seen(kThreads, nullptr);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      start.arrive_and_wait();
      seen[i] = &Raced::Instance();
    });
  }
  for (auto& t : threads) {
    t.join();
  }
  EXPECT_EQ(racedConstructions.load(), 1);
  for (Raced* p : seen) {
    EXPECT_EQ(p, seen.front());
  }
  EXPECT_EQ(&Raced::Instance(), seen.front());
}

int failingAttempts = 0;

struct FailsOnce : game::Singleton<FailsOnce> {
  FailsOnce() {
    if (++failingAttempts == 1) {
      throw std::runtime_error("first creation fails");
    }
  }
};

TEST(Singleton, FailedCreationReachesTheCallerAndReleasesTheLock) {
  if (failingAttempts > 0) GTEST_SKIP() << "the instance outlives the first run of this test";
  EXPECT_THROW(FailsOnce::Instance(), std::runtime_error);
  // The lock was released and nothing was stored: the next call creates the instance.
  FailsOnce& made = FailsOnce::Instance();
  EXPECT_EQ(&made, &FailsOnce::Instance());
  EXPECT_EQ(failingAttempts, 2);
}

}  // namespace
