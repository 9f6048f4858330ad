// The main-thread dispatcher: posts from worker threads run on the main thread, in posting
// order, in the next per-frame pass; failures are logged and the pass goes on.
#include "core/app/MainThreadDispatcher.h"

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/objects/Runtime.h"
#include "engine/objects/SceneManager.h"
#include "support/EngineFixture.h"

namespace {

using game::MainThreadDispatcher;

// The queue of posted actions is static and outlives a dispatcher, so an action left by one test
// could run in the next and touch dead locals. SetUp therefore runs one pass before the test body.
// It also leaves a dispatcher alive, which is why several tests post without calling Instance
// first.
class MainThreadDispatcherTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Drain();  // nothing left over from another test
  }
  // One pass of a dispatcher made just for it.
  void Drain() {
    // Creates the dispatcher if there is none. Without one, the Step below would leave the queue
    // untouched.
    MainThreadDispatcher::Instance();
    Step();
  }
  // Filled only by actions, so it records both what ran and in which order.
  std::vector<std::string> ran;
};

TEST_F(MainThreadDispatcherTest, InstanceLivesOnItsHiddenCarrierAcrossSceneLoads) {
  MainThreadDispatcher* dispatcher = MainThreadDispatcher::Instance();
  ASSERT_NE(dispatcher, nullptr);
  EXPECT_EQ(dispatcher->gameObject().name(), "[MainThreadDispatcher]");
  EXPECT_EQ(MainThreadDispatcher::Instance(), dispatcher);

  engine::SceneManager::RegisterScene("CastleScene", [](engine::Scene&) {});
  // Posted before the load is asked for; the action must be neither lost nor run twice when the
  // scene changes.
  MainThreadDispatcher::Post([&] { ran.push_back("queued before the load"); });
  engine::SceneManager::LoadScene("CastleScene");
  Step();
  EXPECT_EQ(MainThreadDispatcher::Instance(), dispatcher);
  Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"queued before the load"}));
}

TEST_F(MainThreadDispatcherTest, PostsFromWorkerThreadsRunOnTheMainThreadInPostingOrder) {
  MainThreadDispatcher::Instance();
  const std::thread::id mainThread = std::this_thread::get_id();
  std::mutex postLock;
  int nextNumber = 0;
  std::vector<int> order;
  std::vector<std::thread::id> threads;

  std::vector<std::thread> workers;
  for (int w = 0; w < 4; ++w) {
    workers.emplace_back([&] {
      for (int i = 0; i < 50; ++i) {
        // The number is taken in the same locked step as the post, so it is the queue order.
        std::lock_guard<std::mutex> lock(postLock);
        // The number is captured by value below, because nextNumber has moved on by the time the
        // action runs.
        const int number = nextNumber++;
        MainThreadDispatcher::Post([&, number] {
          // These vectors need no lock: the actions run one after another on the main thread, and
          // the workers have been joined by then.
          order.push_back(number);
          threads.push_back(std::this_thread::get_id());
        });
      }
    });
  }
  // Joining before the Step puts all 4 x 50 = 200 posts in the queue, so a single pass has to run
  // the lot.
  for (auto& t : workers) t.join();
  EXPECT_TRUE(order.empty()) << "Post never runs the action itself";

  Step();
  ASSERT_EQ(order.size(), 200u);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(order[i], i);
  for (const auto& id : threads) EXPECT_EQ(id, mainThread);
}

TEST_F(MainThreadDispatcherTest, PostsMadeBeforeTheDispatcherExistsWaitForIt) {
  // SetUp has left a dispatcher alive, and this removes it to recreate the state of early
  // start-up.
  engine::Runtime::Reset(engine::ClockSource::Virtual);  // no dispatcher now
  std::thread worker([&] { MainThreadDispatcher::Post([&] { ran.push_back("early"); }); });
  worker.join();
  // Frames alone do not create a dispatcher; the post stays queued until the main thread asks for
  // the Instance.
  Step(3);
  EXPECT_TRUE(ran.empty());
  MainThreadDispatcher::Instance();
  Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"early"}));
}

TEST_F(MainThreadDispatcherTest, FailingActionIsLoggedAndTheOthersStillRun) {
  MainThreadDispatcher::Post([&] { ran.push_back("first"); });
  MainThreadDispatcher::Post([] { throw std::runtime_error("socket handler broke"); });
  MainThreadDispatcher::Post([&] { ran.push_back("third"); });
  Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "third"}));
  ASSERT_EQ(log.CountContaining("[MainThreadDispatcher] Error executing queued action: "), 1u);
  // The entry holds the exception's text and, on the next line, its type, so both are part of the
  // expected format.
  EXPECT_TRUE(log.Contains(
      "[MainThreadDispatcher] Error executing queued action: socket handler broke\n"
      "std::runtime_error"));
  EXPECT_EQ(log.Count(engine::LogType::Error), 1u);
}

// The inner post lands at the end of the queue while the pass is under way: the queue goes from a,
// b to b, posted by a. The pass therefore works on the live queue, not on a copy taken at its
// start.
TEST_F(MainThreadDispatcherTest, ActionPostedByAnActionRunsInTheSamePassAfterTheQueuedOnes) {
  MainThreadDispatcher::Post([&] {
    ran.push_back("a");
    MainThreadDispatcher::Post([&] { ran.push_back("posted by a"); });
  });
  MainThreadDispatcher::Post([&] { ran.push_back("b"); });
  Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "posted by a"}));
}

// The null is neither run nor logged, and the action behind it is not held up.
TEST_F(MainThreadDispatcherTest, NullActionIsIgnored) {
  MainThreadDispatcher::Post(nullptr);
  MainThreadDispatcher::Post([&] { ran.push_back("after null"); });
  Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"after null"}));
  EXPECT_EQ(log.Count(), 0u);
}

TEST_F(MainThreadDispatcherTest, SecondDispatcherDestroysItsOwnObject) {
  MainThreadDispatcher* first = MainThreadDispatcher::Instance();
  auto& stray = engine::GameObject::Create("Stray");
  // The handle allows the check after the Step, when the reference to the stray object may already
  // be dangling.
  engine::Handle<engine::GameObject> strayHandle(&stray);
  stray.AddComponent<MainThreadDispatcher>();
  // Posted while both dispatchers may exist in the same frame; the action must still run a single
  // time.
  MainThreadDispatcher::Post([&] { ran.push_back("once"); });
  Step();
  EXPECT_FALSE(strayHandle);
  EXPECT_EQ(MainThreadDispatcher::Instance(), first);
  EXPECT_EQ(ran, (std::vector<std::string>{"once"}));
}

// No Step is taken, so the futures must be ready on return. A null function gives a plain
// completion for void and a zero for int, not an exception, and a caller that waits on either is
// not blocked.
TEST_F(MainThreadDispatcherTest, RunAsyncWithoutAFunctionIsAlreadyComplete) {
  std::future<void> done = MainThreadDispatcher::RunAsync<void>(nullptr);
  ASSERT_EQ(done.wait_for(std::chrono::seconds(0)), std::future_status::ready);
  done.get();
  std::future<int> zero = MainThreadDispatcher::RunAsync<int>(nullptr);
  ASSERT_EQ(zero.wait_for(std::chrono::seconds(0)), std::future_status::ready);
  EXPECT_EQ(zero.get(), 0);
}

TEST_F(MainThreadDispatcherTest, RunAsyncStartsTheJobOnTheMainThreadAndDeliversItsResult) {
  // The promise stands for work that finishes later, elsewhere: the function only starts the job
  // and hands back its future.
  std::promise<int> job;
  std::thread::id calledOn;
  std::future<int> result = MainThreadDispatcher::RunAsync<int>([&] {
    calledOn = std::this_thread::get_id();
    // A promise gives out its future once and throws on a second request, so this function must be
    // called exactly one time.
    return job.get_future().share();
  });
  // A default-constructed id belongs to no thread, so equality here means that the function has
  // not run yet.
  EXPECT_EQ(calledOn, std::thread::id()) << "not called inside RunAsync";
  Step(2);
  EXPECT_EQ(calledOn, std::this_thread::get_id());
  // The job has started but has no value yet. The frames just stepped must have gone by without
  // blocking on it.
  EXPECT_NE(result.wait_for(std::chrono::seconds(0)), std::future_status::ready);
  std::thread worker([&] { job.set_value(42); });
  worker.join();
  // The value was set on a worker, and the outer future is looked at only after one more frame,
  // which has to be enough to pass the value on.
  Step();
  ASSERT_EQ(result.wait_for(std::chrono::seconds(0)), std::future_status::ready);
  EXPECT_EQ(result.get(), 42);
}

// Two ways to fail are covered: the function throws before it returns a future, and the job starts
// but its future ends in an exception. The caller gets the original exception type in both cases.
TEST_F(MainThreadDispatcherTest, RunAsyncFailuresComeBackThroughTheFutureOnly) {
  std::future<void> thrown = MainThreadDispatcher::RunAsync<void>(
      []() -> std::shared_future<void> { throw std::runtime_error("could not start"); });
  std::promise<int> job;
  std::future<int> faulted =
      MainThreadDispatcher::RunAsync<int>([&] { return job.get_future().share(); });
  Step();
  // Set after the first Step, so the job is already under way when it fails.
  job.set_exception(std::make_exception_ptr(std::logic_error("job failed")));
  Step();
  ASSERT_EQ(thrown.wait_for(std::chrono::seconds(0)), std::future_status::ready);
  EXPECT_THROW(thrown.get(), std::runtime_error);
  ASSERT_EQ(faulted.wait_for(std::chrono::seconds(0)), std::future_status::ready);
  EXPECT_THROW(faulted.get(), std::logic_error);
  EXPECT_EQ(log.Count(), 0u) << "nothing is logged by the dispatcher";
}

}  // namespace
