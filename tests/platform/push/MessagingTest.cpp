// The local push-messaging client: the dependency answer on the main thread, the token from the
// setting, and its events raised on its worker thread.
#include "push/Messaging.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/system/Settings.h"
#include "support/EngineFixture.h"

namespace {

using push::DependencyStatus;
using push::Messaging;

// Exercises a push client whose state is static, so the fixture resets it together with the engine
// settings around each test. A dependency answer waits for the next Step and runs on the test's
// own thread. Tokens and messages arrive on a worker thread, so a test blocks on a promise, or on
// the future that a delivery returns, before it looks at the outcome. Handlers capture test locals
// by reference, which is why that wait must come before the locals go out of scope.
class PushMessagingTest : public testing_support::EngineFixture {
 protected:
  PushMessagingTest() {
    Messaging::Reset();
    engine::Settings::Reset();
  }
  ~PushMessagingTest() override {
    Messaging::Reset();
    engine::Settings::Reset();
  }
};

TEST_F(PushMessagingTest, TheDependencyAnswerComesOnTheMainThreadInTheNextFrame) {
  std::vector<DependencyStatus> answers;
  std::thread::id answeredOn;
  Messaging::CheckAndFixDependenciesAsync([&](DependencyStatus status) {
    answers.push_back(status);
    answeredOn = std::this_thread::get_id();
  });
  // The answer must not arrive inside the call itself; it is held until Step runs a frame.
  EXPECT_TRUE(answers.empty());
  Step();
  EXPECT_EQ(answers, std::vector<DependencyStatus>{DependencyStatus::Available});
  EXPECT_EQ(answeredOn, std::this_thread::get_id());

  Messaging::SetDependencyStatus(DependencyStatus::UnavailableMissing);
  Messaging::CheckAndFixDependenciesAsync([&](DependencyStatus status) { answers.push_back(status); });
  Step();
  EXPECT_EQ(answers.back(), DependencyStatus::UnavailableMissing);
  EXPECT_STREQ(push::DependencyStatusName(answers.back()), "UnavailableMissing");
  // The count covers both checks, whatever status they answered with.
  EXPECT_EQ(Messaging::DependencyChecks(), 2);
}

TEST_F(PushMessagingTest, ATokenRequestAnswersOnTheWorkerWithTheSettingsTokenOrItsFailure) {
  engine::Settings::SetFlag(Messaging::kTokenSetting, "device-token-1");
  // The callback runs on the worker, so the promise both carries the result across and makes the
  // test wait for it.
  std::promise<std::pair<push::TokenResult, std::thread::id>> answered;
  Messaging::GetTokenAsync([&](push::TokenResult result) {
    answered.set_value({std::move(result), std::this_thread::get_id()});
  });
  const auto [result, thread] = answered.get_future().get();
  EXPECT_EQ(result.token, "device-token-1");
  EXPECT_FALSE(result.error);
  EXPECT_NE(thread, std::this_thread::get_id());

  // The setting still holds device-token-1 here, so the empty token below shows that a failure
  // replaces the token instead of accompanying it.
  Messaging::SetTokenRequestFailure("no network");
  std::promise<push::TokenResult> failed;
  Messaging::GetTokenAsync([&](push::TokenResult r) { failed.set_value(std::move(r)); });
  const push::TokenResult failure = failed.get_future().get();
  EXPECT_EQ(failure.error, "no network");
  EXPECT_TRUE(failure.token.empty());
  EXPECT_EQ(Messaging::TokenRequests(), 2);
}

TEST_F(PushMessagingTest, TheFirstTokenHandlerGetsTheDevicesTokenAndDeliveriesReachEveryHandlerOnTheWorker) {
  engine::Settings::SetFlag(Messaging::kTokenSetting, "device-token-1");
  std::mutex mutex;
  std::vector<std::string> first;
  std::vector<std::string> second;
  std::atomic<bool> onMainThread{false};
  const std::thread::id main = std::this_thread::get_id();
  const int a = Messaging::AddTokenReceived([&](const push::TokenReceivedEventArgs& e) {
    std::lock_guard<std::mutex> lock(mutex);
    first.push_back(e.Token);
    if (std::this_thread::get_id() == main) onMainThread = true;
  });
  Messaging::AddTokenReceived([&](const push::TokenReceivedEventArgs& e) {
    std::lock_guard<std::mutex> lock(mutex);
    second.push_back(e.Token);
  });
  Messaging::DeliverToken("device-token-2").wait();
  // The wait above means device-token-2 has reached both handlers before the first is removed.
  // That fixes the lists at two tokens for the removed handler and three for the other.
  Messaging::RemoveTokenReceived(a);
  Messaging::DeliverToken("device-token-3").wait();

  std::lock_guard<std::mutex> lock(mutex);
  EXPECT_EQ(first, (std::vector<std::string>{"device-token-1", "device-token-2"}));
  EXPECT_EQ(second, (std::vector<std::string>{"device-token-1", "device-token-2", "device-token-3"}))
      << "subscribed before the registration's token went out";
  EXPECT_FALSE(onMainThread);
}

TEST_F(PushMessagingTest, WithoutATokenSubscribingDeliversNothingAndMessagesReachTheirHandlers) {
  std::atomic<int> tokens{0};
  std::vector<std::string> messages;
  Messaging::AddTokenReceived([&](const push::TokenReceivedEventArgs&) { ++tokens; });
  // The vector has no lock, unlike the token lists above; the test reads it only after wait() has
  // returned.
  Messaging::AddMessageReceived([&](const push::MessageReceivedEventArgs& e) { messages.push_back(e.Message.MessageId); });
  Messaging::DeliverMessage(push::FirebaseMessage{"sender", "m-1", {{"k", "v"}}}).wait();
  EXPECT_EQ(tokens.load(), 0);
  EXPECT_EQ(messages, std::vector<std::string>{"m-1"});
}

}  // namespace
