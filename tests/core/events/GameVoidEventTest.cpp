// The argument-less event: order, removal during a raise, empty callbacks.
#include "core/events/GameVoidEvent.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using game::GameVoidEvent;

TEST(GameVoidEvent, CallsHandlersInSubscriptionOrder) {
  GameVoidEvent event;
  std::string calls;
  event.Add([&] { calls += "a"; });
  const int b = event.Add([&] { calls += "b"; });
  event.Add([&] { calls += "c"; });
  event.Invoke();
  // Removal goes by the id that Add returned. The first raise gives "abc" and the second "ac".
  event.Remove(b);
  event.Invoke();
  EXPECT_EQ(calls, "abcac");
}

TEST(GameVoidEvent, HandlerRemovedDuringARaiseIsNotCalled) {
  GameVoidEvent event;
  std::string calls;
  // Declared before the first handler, which captures it by reference and reads the id only once
  // the raise runs.
  int second = 0;
  event.Add([&] {
    calls += "a";
    event.Remove(second);
  });
  second = event.Add([&] { calls += "b"; });
  event.Invoke();
  EXPECT_EQ(calls, "a");
}

TEST(GameVoidEvent, HandlerAddedDuringARaiseWaitsForTheNext) {
  GameVoidEvent event;
  std::string calls;
  event.Add([&] {
    calls += "a";
    // The size test lets only the first raise add a handler. The second raise appends "a" and then
    // "n", giving "aan".
    if (calls.size() == 1) event.Add([&] { calls += "n"; });
  });
  event.Invoke();
  EXPECT_EQ(calls, "a");
  event.Invoke();
  EXPECT_EQ(calls, "aan");
}

TEST(GameVoidEvent, EmptyCallbackSubscribesNothing) {
  GameVoidEvent event;
  // An id of 0 means that nothing was subscribed.
  EXPECT_EQ(event.Add({}), 0);
  EXPECT_EQ(event.Count(), 0u);
  event.Invoke();
}

}  // namespace
