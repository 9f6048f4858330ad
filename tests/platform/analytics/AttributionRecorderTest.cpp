// The local attribution client: tracked events in memory and one JSON line each in its own log.
#include "analytics/AttributionRecorder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "analytics/Recorder.h"
#include "support/ScopedDataDir.h"

namespace {

using analytics::AttributionEvent;
using analytics::AttributionRecorder;

// A missing file gives an empty list. A broken line makes parse throw, so reading the log back
// also proves that its lines are whole JSON.
std::vector<nlohmann::json> FileLines() {
  std::vector<nlohmann::json> lines;
  std::ifstream file(AttributionRecorder::LogFile());
  for (std::string line; std::getline(file, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

TEST(AttributionRecorder, EventsKeepTheirParametersInOrderAndRevenueItsAmountCurrencyAndTransaction) {
  testing_support::ScopedDataDir data;
  AttributionRecorder recorder;
  AttributionEvent level("4ny9z2");
  level.AddValueParameter("value", "12");
  // "b" is added before "a" on purpose: a container sorted by key would swap them and fail the
  // order check.
  level.AddValueParameter("b", "1");
  level.AddValueParameter("a", "2");
  AttributionEvent revenue("q1w2e3");
  revenue.SetRevenue(49000.5, "IRR");
  revenue.SetTransactionId("tx-7");
  revenue.AddValueParameter("productId", "coin_1");
  recorder.TrackEvent(level);
  recorder.TrackEvent(revenue);

  EXPECT_EQ(recorder.Events(), (std::vector<AttributionEvent>{level, revenue}));
  const auto lines = FileLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["kind"], "event");
  EXPECT_EQ(lines[0]["token"], "4ny9z2");
  // Parameters are written as a list of pairs, because the keys of a JSON object would come back
  // sorted here.
  EXPECT_EQ(lines[0]["parameters"], nlohmann::json::parse(R"([["value","12"],["b","1"],["a","2"]])"));
  EXPECT_FALSE(lines[0].contains("revenue"));
  EXPECT_EQ(lines[1]["kind"], "revenue");
  // 49000.5 has an exact binary form, so comparing with equality is sound.
  EXPECT_EQ(lines[1]["revenue"], 49000.5);
  EXPECT_EQ(lines[1]["currency"], "IRR");
  EXPECT_EQ(lines[1]["transactionId"], "tx-7");
  EXPECT_FALSE(std::filesystem::exists(analytics::Recorder::LogFile())) << "a log of its own";
}

TEST(AttributionRecorder, EventsFromManyThreadsAreAllKeptAndLogged) {
  testing_support::ScopedDataDir data;
  AttributionRecorder recorder;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // The threads hold the recorder by reference, so they must be joined before it goes out of
    // scope.
    threads.emplace_back([&recorder] {
      for (int i = 0; i < 50; ++i) recorder.TrackEvent(AttributionEvent("abc123"));
    });
  }
  for (std::thread& thread : threads) thread.join();
  // Four threads with 50 events make 200. The joins above ensure that the calls have returned, and
  // the events are identical, so counting is enough.
  EXPECT_EQ(recorder.Events().size(), 200u);
  EXPECT_EQ(FileLines().size(), 200u) << "no line torn or lost";
}

}  // namespace
