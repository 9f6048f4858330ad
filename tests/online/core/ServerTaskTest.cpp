// Server tasks as coroutines: they resume on the main thread in the dispatcher's pass, wait on
// game time, can be cancelled, raced, abandoned, and read as futures by the engine's routines.
#include "online/core/ServerTask.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <thread>

#include "core/app/MainThreadDispatcher.h"
#include "online/core/AsyncTask.h"
#include "support/EngineFixture.h"

namespace {

using game::Delay;
using game::MainThreadDispatcher;
using game::OnMainThread;
using game::ServerTask;
using game::TaskAbandoned;
using game::TaskCanceled;
using game::WhenAny;

// Work a test finishes by hand, from a thread of its choice.
struct ManualWork {
  std::function<void(int)> done;
  void Start(std::function<void(int)> callback) { done = std::move(callback); }
  void FinishOnWorker(int value) {
    // The join means done has returned before the test goes on, so the checks that follow never
    // race the worker. Start must have stored a callback first: calling an empty std::function
    // throws, and on this thread that would end the process.
    std::thread worker([this, value] { done(value); });
    worker.join();
  }
};

// Returns the delivered value plus one, so a result also proves that the code after the wait ran:
// 41 delivered gives 42. The callback is stored in work, which is held by reference and has to
// outlive the wait.
ServerTask<int> WaitFor(ManualWork& work, std::stop_token stop = {}) {
  OnMainThread<int> call([&work](OnMainThread<int>::Done done) { work.Start(std::move(done)); }, stop);
  const int value = co_await call;
  co_return value + 1;
}

// Turns each way a task can end into text, so a test compares one string instead of catching. The
// two task exceptions come before std::exception and so keep their own words even if they derive
// from it.
ServerTask<std::string> Outcome(ServerTask<int> inner) {
  try {
    const int value = co_await inner;
    co_return "value " + std::to_string(value);
  } catch (const TaskCanceled&) {
    co_return std::string("cancelled");
  } catch (const TaskAbandoned&) {
    co_return std::string("abandoned");
  } catch (const std::exception& e) {
    co_return std::string("failed: ") + e.what();
  }
}

ServerTask<int> AfterDelay(float seconds, int value, std::stop_token stop = {}) {
  co_await Delay(seconds, stop);
  co_return value;
}

class TaskTest : public testing_support::EngineFixture {
 protected:
  TaskTest() {
    MainThreadDispatcher::Instance();
    Step();  // nothing left over from another test
  }
};

TEST_F(TaskTest, WorkFinishedOnAWorkerResumesOnTheMainThreadInTheNextPass) {
  ManualWork work;
  std::thread::id resumedOn;
  // The coroutine reaches its captures through the closure, not through copies in its frame. The
  // lambda is therefore kept in a named variable that lives as long as the task; calling a
  // temporary one would leave the captures dangling after the first wait.
  auto taskBody = [&]() -> ServerTask<int> {
    const int value = co_await WaitFor(work);
    resumedOn = std::this_thread::get_id();
    co_return value;
  };
  auto task = taskBody();
  // A task runs up to its first wait as soon as it is created, so the callback is already stored
  // without a frame having been stepped.
  ASSERT_TRUE(work.done);
  EXPECT_FALSE(task.IsDone());
  work.FinishOnWorker(41);
  EXPECT_FALSE(task.IsDone()) << "only the dispatcher's pass resumes it";
  Step();
  ASSERT_TRUE(task.IsDone());
  EXPECT_EQ(task.Result(), 42);
  EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

TEST_F(TaskTest, DelayWaitsGameTime) {
  // Half a second is 30 frames of 1/60 s. The checks fall at 24 and 36 frames, six to either side,
  // so rounding in the summed time cannot decide the outcome.
  auto task = AfterDelay(0.5f, 7);
  Step(24);  // 0.4 s
  EXPECT_FALSE(task.IsDone());
  Step(12);  // 0.6 s
  ASSERT_TRUE(task.IsDone());
  EXPECT_EQ(task.Result(), 7);
}

TEST_F(TaskTest, CancellingAWaitEndsItWithTaskCanceledAndDropsTheLateAnswer) {
  ManualWork work;
  std::stop_source stop;
  auto task = Outcome(WaitFor(work, stop.get_token()));
  stop.request_stop();
  Step();
  ASSERT_TRUE(task.IsDone());
  EXPECT_EQ(task.Result(), "cancelled");
  // The work still holds its callback after the wait has ended. Calling it now must neither crash
  // nor replace the result already given.
  work.FinishOnWorker(1);
  Step();  // the late answer finds nobody waiting
  EXPECT_EQ(task.Result(), "cancelled");
}

TEST_F(TaskTest, CancellingADelayEndsItAtTheNextPass) {
  std::stop_source stop;
  auto task = Outcome(AfterDelay(10.0f, 1, stop.get_token()));
  Step(3);
  EXPECT_FALSE(task.IsDone());
  // Only three frames of the ten seconds have passed, so an end in the next frame can come from
  // the stop alone.
  stop.request_stop();
  Step();
  ASSERT_TRUE(task.IsDone());
  EXPECT_EQ(task.Result(), "cancelled");
}

TEST_F(TaskTest, AStopRequestedBeforeTheWaitCancelsAtOnce) {
  std::stop_source stop;
  stop.request_stop();
  auto task = Outcome(AfterDelay(1.0f, 1, stop.get_token()));
  // No frame is stepped here: a token already stopped makes the delay throw during creation, and
  // the exception passes through AfterDelay into Outcome before either call returns.
  ASSERT_TRUE(task.IsDone());
  EXPECT_EQ(task.Result(), "cancelled");
}

TEST_F(TaskTest, WhenAnyResumesWithTheFirstToEnd) {
  ManualWork work;
  auto slow = AfterDelay(1.0f, 1);
  auto answer = WaitFor(work);
  // WhenAny gives the position of the winner in its argument list, here 0 for slow and 1 for
  // answer. The tasks are named variables because they are read again after the race.
  auto raceBody = [&]() -> ServerTask<std::size_t> { co_return co_await WhenAny(slow, answer); };
  auto race = raceBody();
  Step(5);
  EXPECT_FALSE(race.IsDone());
  work.FinishOnWorker(9);
  Step();
  ASSERT_TRUE(race.IsDone());
  EXPECT_EQ(race.Result(), 1u);
  EXPECT_EQ(answer.Result(), 10);
  // Losing a race does not end a task: slow keeps waiting for its own second.
  EXPECT_FALSE(slow.IsDone());

  // A time-out around a call: the delay wins when nothing answers.
  ManualWork silent;
  auto never = WaitFor(silent);
  auto timeout = AfterDelay(0.25f, 0);
  auto secondBody = [&]() -> ServerTask<std::size_t> { co_return co_await WhenAny(never, timeout); };
  auto second = secondBody();
  // 20 frames are about 0.33 s, past the 0.25 s delay, while silent never gets an answer.
  Step(20);
  ASSERT_TRUE(second.IsDone());
  EXPECT_EQ(second.Result(), 1u);
}

TEST_F(TaskTest, WhenAnyOfAnEndedTaskIsReadyAtOnce) {
  auto ready = ServerTask<int>::FromResult(3);
  auto slow = AfterDelay(1.0f, 1);
  auto raceBody = [&]() -> ServerTask<std::size_t> { co_return co_await WhenAny(slow, ready); };
  // The ended task is listed second, so a result of 1 shows that the whole list is looked at
  // before the race starts to wait.
  auto race = raceBody();
  ASSERT_TRUE(race.IsDone());
  EXPECT_EQ(race.Result(), 1u);
}

TEST_F(TaskTest, WorkThatDropsItsCallbackAbandonsTheTask) {
  auto task = Outcome([]() -> ServerTask<int> {
    // The starter lets its Done parameter go out of scope without calling it. That happens inside
    // the co_await, so the task has ended before any frame is stepped. The closure captures
    // nothing, which is why a temporary one will do here.
    OnMainThread<int> call([](OnMainThread<int>::Done) {});
    co_return co_await call;
  }());
  ASSERT_TRUE(task.IsDone());
  EXPECT_EQ(task.Result(), "abandoned");

  // Dropped later, on a worker: the waiting task is ended on the main thread, not resumed.
  auto work = std::make_shared<ManualWork>();
  bool resumed = false;
  auto laterBody = [&]() -> ServerTask<int> {
    const int v = co_await WaitFor(*work);
    resumed = true;
    co_return v;
  };
  auto later = laterBody();
  // The future is taken while the task still waits, to show that abandonment completes futures
  // handed out earlier too, so a routine polling one does not wait for ever.
  auto future = later.AsFuture();
  std::thread worker([&] { work->done = nullptr; });
  worker.join();
  Step();
  EXPECT_FALSE(resumed);
  EXPECT_TRUE(later.IsDone());
  EXPECT_THROW(later.Result(), TaskAbandoned);
  EXPECT_TRUE(game::AsyncTask::IsDone(future));
}

TEST_F(TaskTest, FailuresTravelToTheAwaitingTask) {
  // The throw comes after a delay, when Outcome is already waiting. The exception has to be kept
  // in the failed task and thrown again at the co_await in Outcome. 0.1 s is six frames, well
  // inside the ten stepped.
  auto failing = []() -> ServerTask<int> {
    co_await Delay(0.1f);
    throw std::runtime_error("boom");
  }();
  auto task = Outcome(failing);
  Step(10);
  ASSERT_TRUE(task.IsDone());
  EXPECT_EQ(task.Result(), "failed: boom");
}

TEST_F(TaskTest, ATaskReadsAsAFutureForTheEnginesRoutines) {
  ManualWork work;
  // The temporary task is gone after this statement, yet the coroutine goes on and still fills the
  // future.
  std::shared_future<int> future = WaitFor(work);
  EXPECT_FALSE(game::AsyncTask::IsDone(future));
  work.FinishOnWorker(1);
  Step();
  ASSERT_TRUE(game::AsyncTask::IsDone(future));
  EXPECT_EQ(future.get(), 2);

  std::shared_future<int> ready = ServerTask<int>::FromResult(5);
  EXPECT_EQ(ready.get(), 5);
}

}  // namespace
