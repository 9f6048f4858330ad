// The analytics facade sends each event by name to the local back-end.
#include "analytics/AnalyticsEvents.h"

#include <gtest/gtest.h>

#include <vector>

#include "analytics/Recorder.h"
#include "support/ScopedDataDir.h"

namespace {

using analytics::Event;
using analytics::EventKind;
using analytics::Recorder;
using game::AnalyticsEvents;

class AnalyticsEventsTest : public ::testing::Test {
 protected:
  AnalyticsEventsTest() { Recorder::Main().Clear(); }
  ~AnalyticsEventsTest() override { Recorder::Main().Clear(); }
  testing_support::ScopedDataDir data;
};

TEST_F(AnalyticsEventsTest, EventsArriveByNameWithTheirAttributesOrValue) {
  AnalyticsEvents::SendEvent("GameLoaded");
  AnalyticsEvents::SendEvent("shop_open_failed", {{"from", "castle"}});
  AnalyticsEvents::SendEvent("winLevel", 3.0f);
  AnalyticsEvents::SendErrorEvent(analytics::Severity::Critical, "err_failed_load_user_data",
                                  {{"error", "corrupt"}});

  const std::vector<Event> events = Recorder::Main().Events();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].name, "GameLoaded");
  EXPECT_TRUE(events[0].attributes.empty());
  EXPECT_FALSE(events[0].value.has_value());
  EXPECT_EQ(events[1].name, "shop_open_failed");
  EXPECT_EQ(events[1].attributes.at("from"), "castle");
  EXPECT_EQ(events[2].value, 3.0f);
  EXPECT_EQ(events[3].kind, EventKind::Error);
  EXPECT_EQ(events[3].severity, analytics::Severity::Critical);
  EXPECT_EQ(events[3].attributes.at("error"), "corrupt");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(events[i].kind, EventKind::Design);
}

}  // namespace
