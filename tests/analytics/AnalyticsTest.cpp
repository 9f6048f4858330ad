// The analytics adapter: the fields copied from the caller's map, the count field added and
// taken out again, the store field left in, and the level report.
#include "analytics/Analytics.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "analytics/AnalyticsClient.h"
#include "legacy/AppServiceAnswers.h"
#include "analytics/GA.h"
#include "analytics/Recorder.h"
#include "core/record/UserDataManager.h"
#include "support/LogCapture.h"
#include "support/ScopedDataDir.h"

namespace {

using analytics::Event;
using analytics::Recorder;
using game::Analytics;
using Fields = Analytics::Attributes;

// The recorder is shared by the process, so it is cleared around each test. The destructor also
// removes any client a test installed, since that client was a local of the test and is gone by
// then.
class AnalyticsAdapterTest : public ::testing::Test {
 protected:
  AnalyticsAdapterTest() { Recorder::Main().Clear(); }
  ~AnalyticsAdapterTest() override {
    analytics::AnalyticsClient::Install(nullptr);
    Recorder::Main().Clear();
  }
  static std::vector<Event> Sent() { return Recorder::Main().Events(); }

  testing_support::ScopedDataDir data;
  testing_support::LogCapture log;
};

// The adapter works on the caller's own map, so a count left behind would leak into the next event
// sent with it. The second send, without a count, shows that it does not.
TEST_F(AnalyticsAdapterTest, TheCountIsAddedForTheEventAndTakenOutOfTheCallersMapAgain) {
  Fields fields = {{"NoGoldLevel", "12"}};
  Analytics::Event("NoGoldLevel", &fields, 12);
  EXPECT_EQ(fields, (Fields{{"NoGoldLevel", "12"}}));
  // The cast to a pointer to const selects the form that takes a map it may not change.
  Analytics::Event("NoGoldLevel", static_cast<const Fields*>(&fields));

  ASSERT_EQ(Sent().size(), 2u);
  EXPECT_EQ(Sent()[0].attributes, (Fields{{"NoGoldLevel", "12"}, {"__ct__", "12"}}));
  EXPECT_EQ(Sent()[1].attributes, (Fields{{"NoGoldLevel", "12"}})) << "the second event has no count";
}

// A "__ct__" the caller had put in is overwritten, not restored: "old" becomes "-4" and remains
// after the call. Negative counts pass through unchanged.
TEST_F(AnalyticsAdapterTest, ACountWithoutAMapIsTheOnlyFieldAndACountAlreadyInTheMapIsReplacedAndStays) {
  Analytics::Event("useItem", nullptr, 3);
  Fields held = {{"__ct__", "old"}, {"item", "bomb"}};
  Analytics::Event("useItem", &held, -4);
  ASSERT_EQ(Sent().size(), 2u);
  EXPECT_EQ(Sent()[0].attributes, (Fields{{"__ct__", "3"}}));
  EXPECT_EQ(Sent()[1].attributes, (Fields{{"__ct__", "-4"}, {"item", "bomb"}}));
  EXPECT_EQ(held.at("__ct__"), "-4");
}

// Unlike the count, the store field stays in the caller's map. Without a map it is still sent, as
// the only field.
TEST_F(AnalyticsAdapterTest, AShopEventAddsTheStoreAndLeavesItInTheCallersMap) {
  Fields fields = {{"PurchaseSuccessException", "Crash When Resume!"}};
  Analytics::ShopEvent("iap_purchase_Success_exception", &fields);
  Analytics::ShopEvent("clickBuyShopItem", nullptr);
  const Fields expected = {{"PurchaseSuccessException", "Crash When Resume!"}, {"StoreType", "Myket"}};
  ASSERT_EQ(Sent().size(), 2u);
  EXPECT_EQ(Sent()[0].attributes, expected);
  EXPECT_EQ(fields, expected);
  EXPECT_EQ(Sent()[1].attributes, (Fields{{"StoreType", "Myket"}}));
}

class ThrowingClient final : public analytics::AnalyticsClient {
 public:
  bool IsInitialized() const override { return true; }
  void Initialize() override {}
  void Send(Event) override { throw std::runtime_error("client down"); }
};

// The count must come out of the map even when sending throws; otherwise the caller's map would
// still hold "__ct__" here. Nothing is logged either.
TEST_F(AnalyticsAdapterTest, ACountedEventThatFailsIsDroppedSilentlyAndTheMapIsAsItWas) {
  ThrowingClient failing;
  analytics::AnalyticsClient::Install(&failing);
  Fields fields = {{"NoLifeLevel", "9"}};
  EXPECT_NO_THROW(Analytics::Event("NoLifeLevelCalculate", &fields, 9));
  EXPECT_EQ(fields, (Fields{{"NoLifeLevel", "9"}}));
  EXPECT_EQ(log.Count(), 0u);
}

// The two calls give a single event, whose value is the level 7 and none of the numbers passed to
// Pay. The item fields are present but empty.
TEST_F(AnalyticsAdapterTest, TheLevelReportIsASourceResourceEventOfTheLevel) {
  game::GA::SetUserLevel(7);
  game::GA::Pay(1.99, 1, 100);
  ASSERT_EQ(Sent().size(), 1u);
  const Event level = Sent()[0];
  EXPECT_EQ(level.kind, analytics::EventKind::Resource);
  EXPECT_EQ(level.name, "level");
  EXPECT_EQ(level.value, 7.0f);
  EXPECT_EQ(level.attributes, (Fields{{"flow", "Source"}, {"itemType", ""}, {"itemId", ""}}));
}

TEST_F(AnalyticsAdapterTest, ANewPlayerRecordReportsLevelOne) {
  game::AppServiceAnswers::Register();
  // The manager is a process-wide instance, so it is reset before and after, to keep records from
  // passing between tests.
  game::UserDataManager::Reset();
  game::UserDataManager::Instance().InitDesEncrypt({});  // the password from the settings
  game::UserDataManager::Instance().Load();  // no save file: a new record
  // Loading may send other events too, so only the level reports are collected, and there must be
  // exactly one.
  std::vector<Event> levels;
  for (const Event& e : Sent()) {
    if (e.kind == analytics::EventKind::Resource && e.name == "level") levels.push_back(e);
  }
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_EQ(levels[0].value, 1.0f);
  game::UserDataManager::Reset();
}

}  // namespace
