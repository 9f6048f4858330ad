// Work in flight in real time, and the frame loop on virtual time that waits for it: an answer
// lands on the frame after its request however long it takes, and a limit lets the frames go on.
#include "engine/loop/RealIo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/loop/MainLoop.h"
#include "engine/loop/MainThreadQueue.h"
#include "engine/loop/Time.h"
#include "engine/objects/GameObject.h"
#include "support/EngineFixture.h"

namespace {

using engine::RealIo;
using namespace std::chrono_literals;

TEST(RealIo, NothingInFlightHoldsNothing) {
  EXPECT_FALSE(RealIo::WaitWhileInFlight());
  EXPECT_EQ(RealIo::InFlight(), 0u);
}

TEST(RealIo, AWaitLastsUntilTheWorkEnds) {
  RealIo::Ticket ticket = RealIo::Begin(10s);
  std::atomic<bool> ended{false};
  std::thread worker([&] {
    std::this_thread::sleep_for(30ms);
    ended = true;
    ticket.End();
  });
  EXPECT_TRUE(RealIo::WaitWhileInFlight());
  EXPECT_TRUE(ended);
  worker.join();
  EXPECT_EQ(RealIo::InFlight(), 0u);
}

TEST(RealIo, WorkPastItsLimitNoLongerHolds) {
  RealIo::Ticket ticket = RealIo::Begin(20ms);
  EXPECT_TRUE(RealIo::WaitWhileInFlight());
  EXPECT_EQ(RealIo::InFlight(), 1u) << "still in flight, only no longer waited for";
  ticket.End();
  EXPECT_EQ(RealIo::InFlight(), 0u);
}

TEST(RealIo, AStopRequestEndsTheWait) {
  RealIo::Ticket ticket = RealIo::Begin(60s);
  const std::atomic<bool> stop{true};
  EXPECT_FALSE(RealIo::WaitWhileInFlight(&stop));
}

// A request made in frame 1 is answered on a worker 50 ms later: on virtual time the loop waits,
// so the answer is there in frame 2, however fast the frames run.
class HeldLoop : public testing_support::EngineFixture {};

TEST_F(HeldLoop, TheAnswerLandsOnTheNextFrame) {
  struct Asker : engine::Component {
    std::thread worker;
    int64_t answeredIn = 0;
    void Update() override {
      if (engine::Time::frameCount() != 1) return;
      auto ticket = std::make_shared<RealIo::Ticket>(RealIo::Begin(10s));
      worker = std::thread([this, ticket] {
        std::this_thread::sleep_for(50ms);
        engine::MainThreadQueue::Main().Post([this] { answeredIn = engine::Time::frameCount(); });
        ticket->End();
      });
    }
    ~Asker() override {
      if (worker.joinable()) worker.join();
    }
  };
  Asker& asker = engine::GameObject::Create("Asker").AddComponent<Asker>();
  engine::MainLoop::Options options;
  options.frames = 5;
  options.fixedDt = 0.01f;
  options.pacing = engine::MainLoop::Pacing::Unpaced;
  options.holdForRealIo = true;
  engine::MainLoop::Run(options);
  EXPECT_EQ(asker.answeredIn, 2);
}

}  // namespace
