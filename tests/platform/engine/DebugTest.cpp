// Tests of the log stream: listeners, threads, and listeners changing the listener list.
#include "engine/system/Debug.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "support/LogCapture.h"

namespace {

using engine::Debug;
using engine::LogType;
using testing_support::LogCapture;

// Sends lines through the log and checks what listeners receive, on which thread, and what happens
// when a listener changes the list or logs again. Most tests read the lines back through a
// LogCapture, which listens for as long as it is in scope. Listeners added by hand are known by a
// token and capture local variables by reference, so each must be removed before its test ends.
TEST(Debug, EachCallGivesOneLineOfItsType) {
  LogCapture capture;
  Debug::Log("plain");
  Debug::LogWarning("careful");
  Debug::LogError("broken");
  const auto lines = capture.Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].message, "plain");
  EXPECT_EQ(lines[0].type, LogType::Log);
  EXPECT_EQ(lines[1].message, "careful");
  EXPECT_EQ(lines[1].type, LogType::Warning);
  EXPECT_EQ(lines[2].message, "broken");
  EXPECT_EQ(lines[2].type, LogType::Error);
}

TEST(Debug, ExceptionLineNamesTypeAndMessage) {
  LogCapture capture;
  Debug::LogException(std::runtime_error("disk gone"));
  const auto lines = capture.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].type, LogType::Exception);
  EXPECT_EQ(lines[0].message, "std::runtime_error: disk gone");
  // For an exception the stack trace field carries just the type name.
  EXPECT_EQ(lines[0].stackTrace, "std::runtime_error");
}

TEST(Debug, ListenerGetsWorkerLinesOnTheWorkerThread) {
  // This capture isn't read; while it lives, console output is off.
  LogCapture quiet;
  std::thread::id seenOn;
  std::string seenMessage;
  // The callback runs on the thread that logs. It writes these locals without a lock, which is
  // fine because the join below comes before they are read.
  const int token = Debug::AddLogListener([&](const std::string& m, const std::string&, LogType) {
    seenOn = std::this_thread::get_id();
    seenMessage = m;
  });
  std::thread::id workerId;
  std::thread worker([&] {
    workerId = std::this_thread::get_id();
    Debug::Log("from worker");
  });
  worker.join();
  Debug::RemoveLogListener(token);
  EXPECT_EQ(seenMessage, "from worker");
  EXPECT_EQ(seenOn, workerId);
  EXPECT_NE(seenOn, std::this_thread::get_id());
}

TEST(Debug, RemovedListenerHearsNothing) {
  LogCapture quiet;
  int calls = 0;
  const int token = Debug::AddLogListener([&](auto&, auto&, LogType) { ++calls; });
  Debug::Log("one");
  Debug::RemoveLogListener(token);
  Debug::Log("two");
  EXPECT_EQ(calls, 1);
}

TEST(Debug, ListenerMayRemoveItselfAndAddAnother) {
  LogCapture capture;
  int selfCalls = 0;
  int addedCalls = 0;
  int addedToken = 0;
  int selfToken = 0;
  // The lambda captures selfToken by reference because the token is only assigned after the lambda
  // is made. It goes on using its captures after removing itself, so the log has to keep the
  // running callback alive until it returns.
  selfToken = Debug::AddLogListener([&](auto&, auto&, LogType) {
    ++selfCalls;
    Debug::RemoveLogListener(selfToken);
    addedToken = Debug::AddLogListener([&](auto&, auto&, LogType) { ++addedCalls; });
  });
  Debug::Log("first");   // self runs once, adds the other for later lines
  Debug::Log("second");
  Debug::RemoveLogListener(addedToken);
  EXPECT_EQ(selfCalls, 1);
  // The added listener missed the line during which it was added and heard only "second".
  EXPECT_EQ(addedCalls, 1);
  EXPECT_EQ(capture.Count(), 2u);
}

TEST(Debug, ListenerMayLogWithoutDeadlock) {
  LogCapture capture;
  bool inside = false;
  const int token = Debug::AddLogListener([&](const std::string& m, auto&, LogType) {
    // Logging inside the callback calls this same listener again with "inner", and this check
    // stops the recursion there.
    if (inside || m != "outer") return;
    inside = true;
    // This only returns if the log doesn't hold a non-recursive lock while it calls listeners.
    Debug::LogWarning("inner");
    inside = false;
  });
  Debug::Log("outer");
  Debug::RemoveLogListener(token);
  EXPECT_EQ(capture.CountContaining("inner"), 1u);
  EXPECT_EQ(capture.Count(), 2u);
}

TEST(Debug, ManyThreadsLoseNoLine) {
  LogCapture capture;
  std::vector<std::thread> workers;
  for (int t = 0; t < 4; ++t) {
    workers.emplace_back([] {
      // Four threads with 200 lines each give the 800 expected below, so the capture has to take
      // lines from several threads at once.
      for (int i = 0; i < 200; ++i) Debug::Log("line");
    });
  }
  // The count is only final once each worker has been joined.
  for (auto& w : workers) w.join();
  EXPECT_EQ(capture.Count(LogType::Log), 800u);
}

TEST(Debug, CaptureRestoresConsoleSetting) {
  // Output is set to On first, so that the return from Off after the inner block can be seen.
  Debug::SetConsoleOutput(engine::ConsoleOutput::On);
  {
    LogCapture capture;
    EXPECT_EQ(Debug::GetConsoleOutput(), engine::ConsoleOutput::Off);
  }
  EXPECT_EQ(Debug::GetConsoleOutput(), engine::ConsoleOutput::On);
}

}  // namespace
