// The Myket back-end: what it queries, what it keeps of the store's reports, which purchases it
// hands on, when it refuses, and its store pages.
#include "store/MyketStore.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "analytics/Recorder.h"
#include "billing/BillingClient.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Runtime.h"
#include "engine/system/Application.h"
#include "engine/system/Settings.h"
#include "store/Purchaser.h"
#include "store/ShopConfig.h"
#include "support/EngineFixture.h"

namespace {

using billing::ProductRecord;
using billing::PurchaseRecord;

// Keeps what would go to validation.
class RecordingMyket : public game::MyketStore {
 public:
  // Pairs of product id and purchase token, in the order the calls came.
  std::vector<std::pair<std::string, std::string>> proceeded;
  // Replaces the base hand-off and does not call it, so a pair listed here is one the back-end
  // chose to pass on, and it goes no further.
  void ProceedPurchase(const std::string& productId, const std::string& purchaseToken) override {
    proceeded.emplace_back(productId, purchaseToken);
  }
};

class MyketStoreTest : public testing_support::EngineFixture {
 protected:
  // Application, Runtime and the Recorder are shared by the whole process, so what an earlier test
  // left there is cleared first. Reachability is set after Application::Reset so that the reset
  // cannot undo it.
  MyketStoreTest() {
    engine::Application::Reset();
    engine::Runtime::Reset();
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    analytics::Recorder::Main().Clear();
  }
  // Puts back the static tables and settings that single tests replace, so that they do not reach
  // the next test.
  ~MyketStoreTest() override {
    game::ShopConfig::Clear();
    engine::Settings::Reset();
  }
  // Adds a new component on each call. A test therefore calls it once and keeps the reference; a
  // second call would give a back-end without the first one's state.
  RecordingMyket& Store() { return engine::GameObject::Create("Purchaser").AddComponent<RecordingMyket>(); }
  // Copies the matching events in recorded order, so index 0 is the earliest.
  std::vector<analytics::Event> Events(const std::string& name) const {
    std::vector<analytics::Event> out;
    for (const auto& e : analytics::Recorder::Main().Events()) {
      if (e.name == name) out.push_back(e);
    }
    return out;
  }
};

TEST_F(MyketStoreTest, RatingAndStorePagesAreTheGamesMyketPages) {
  auto& store = Store();
  store.OpenStoreRate();
  store.OpenStorePage();
  // The whole list is compared, so an extra page or a swapped order fails as well.
  EXPECT_EQ(engine::Application::OpenedURLs(),
            (std::vector<std::string>{"myket://comment?id=com.qemragames.gildmere",
                                      "myket://download/com.qemragames.gildmere"}));
}

TEST_F(MyketStoreTest, TheQueriedListIsTheShopThenTheSaleProductsThenTheBank) {
  struct Case {
    const char* shop;
    const char* sale;
    std::vector<std::string> skus;
  };
  // With both tables empty the bank product is still queried. In the second case shop row 1 has no
  // IsPack and becomes coin_1, row 2 has IsPack 1 and becomes pack_2, then come sale_1 and bank_6.
  // In the third case two rows mean that IDs 1 and 2 are looked up: 2 has no row and 3 is out of
  // range, which leaves coin_1.
  const Case cases[] = {
      {R"({"data":[]})", R"({"data":[]})", {"com.qemra.gildmere.bank_6"}},
      {R"({"data":[{"ID":1},{"ID":2,"IsPack":1}]})",
       R"({"data":[{"ID":1}]})",
       {"com.qemra.gildmere.coin_1", "com.qemra.gildmere.pack_2", "com.qemra.gildmere.sale_1",
        "com.qemra.gildmere.bank_6"}},
      // A gap leaves its product out.
      {R"({"data":[{"ID":1},{"ID":3}]})",
       R"({"data":[]})",
       {"com.qemra.gildmere.coin_1", "com.qemra.gildmere.bank_6"}},
  };
  for (const Case& c : cases) {
    game::ShopConfig::LoadFromText(c.shop, c.sale);
    // A facade and a back-end are made anew for each case, so no product of the case before can
    // linger in their lists.
    auto& purchaser = engine::GameObject::Create("Facade").AddComponent<game::Purchaser>();
    // Must run after the tables are loaded and before Initialize, because it turns the rows into
    // the iapItems that Initialize is given.
    purchaser.MakeProducts();
    auto& store = Store();
    store.Initialize(purchaser.iapItems);
    EXPECT_EQ(store.Skus(), c.skus) << c.shop;
    EXPECT_EQ(store.StoreType, game::StoreType::Myket);
  }
}

TEST_F(MyketStoreTest, AProductReportedTwiceKeepsItsFirstTitleAndPrice) {
  auto& store = Store();
  // The first report wins, within one list and across both events. p1 arrives three times and
  // keeps "first" and "10"; the later event adds only p2, which makes two entries.
  store.QueryInventorySucceededEvent({}, {{"p1", "first", "10"}, {"p1", "second", "20"}});
  store.QuerySkuDetailsSucceededEvent({{"p1", "third", "30"}, {"p2", "other", "5"}});
  ASSERT_EQ(store.ProductInfoMap.size(), 2u);
  EXPECT_EQ(store.ProductInfoMap.at("p1").Name, "first");
  EXPECT_EQ(store.ProductInfoMap.at("p1").Price, "10");
  EXPECT_TRUE(store.IsAvailableProduct("p2"));
  EXPECT_FALSE(store.IsAvailableProduct("p3"));
}

TEST_F(MyketStoreTest, OnlyPurchasedStateIsHandedToValidationInTheStoresOrder) {
  auto& store = Store();
  // The third field is the purchase state, and only 0 is handed on: b with state 1 and c with
  // state 2 are dropped, while a and d keep their order.
  store.QueryInventorySucceededEvent(
      {{"a", "t1", 0, ""}, {"b", "t2", 1, ""}, {"c", "t3", 2, ""}, {"d", "t4", 0, ""}}, {});
  EXPECT_EQ(store.proceeded, (std::vector<std::pair<std::string, std::string>>{{"a", "t1"}, {"d", "t4"}}));
}

TEST_F(MyketStoreTest, BuyingWithoutAUserNameFailsBeforeTheStoreIsAsked) {
  auto& store = Store();
  // Readiness is checked before the user name, so without this event the refusal would be
  // store_not_initialized.
  store.BillingSupportedEvent();
  ASSERT_TRUE(store.IsInitialized());
  int failed = 0;
  store.MakePurchase("com.qemra.gildmere.coin_1", {}, [&] { ++failed; });
  // The failure callback has already run when MakePurchase returns; no engine step is needed.
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(billing::BillingClient::PurchaseCalls(), 0);
  const auto events = Events("iap_myket_purchase_failed");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].attributes.at("reason"), "invalid_userName");
  EXPECT_EQ(events[0].attributes.at("product_id"), "com.qemra.gildmere.coin_1");
}

TEST_F(MyketStoreTest, RefusalsBeforeTheStoreHaveTheirReasons) {
  auto& store = Store();
  int failed = 0;
  // Asked before billing is reported as supported, so readiness refuses it. The second request
  // passes that gate and is refused for its empty id.
  store.MakePurchase("com.qemra.gildmere.coin_1", {}, [&] { ++failed; });
  store.BillingSupportedEvent();
  store.MakePurchase("", {}, [&] { ++failed; });
  EXPECT_EQ(failed, 2);
  const auto events = Events("iap_myket_purchase_failed");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].attributes.at("reason"), "store_not_initialized");
  EXPECT_EQ(events[1].attributes.at("reason"), "invalid_product_id");
  // An empty product id is reported as "unknown", not as an empty attribute.
  EXPECT_EQ(events[1].attributes.at("product_id"), "unknown");
}

TEST_F(MyketStoreTest, BillingNotSupportedAfterSupportTurnsPurchasesOff) {
  auto& facade = engine::GameObject::Create("Facade").AddComponent<game::Purchaser>();
  auto& store = Store();
  // The facade has no readiness of its own here: it answers for the back-end this handle points
  // to.
  facade.GetStore = engine::Handle<game::AbstractStore>(&store);
  store.BillingSupportedEvent();
  EXPECT_TRUE(facade.IsInitialized());
  store.BillingNotSupportedEvent("the store app went away");
  EXPECT_FALSE(store.IsInitialized());
  EXPECT_FALSE(facade.IsInitialized());
  // The product is listed as available, so the only thing left to refuse the purchase is
  // readiness.
  store.ProductInfoMap.try_emplace("com.qemra.gildmere.coin_1", "t", "p");
  facade.BuyProductID("com.qemra.gildmere.coin_1");
  const auto failed = Events("iap_failed");
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0].attributes.at("reason"), "store_not_initialized");
  // Two events tell of two things: iap_failed is the facade's refused purchase, this one is the
  // back-end's lost connection, with a fixed reason and the store's message in details.
  const auto connection = Events("iap_myket_connection_failed");
  ASSERT_EQ(connection.size(), 1u);
  EXPECT_EQ(connection[0].attributes.at("reason"), "billing_not_supported");
  EXPECT_EQ(connection[0].attributes.at("details"), "the store app went away");
}

TEST_F(MyketStoreTest, APurchaseFailureCallsTheLatestPurchasesFailure) {
  auto& store = Store();
  store.BillingSupportedEvent();
  int first = 0, second = 0;
  store.MakePurchase("p1", {}, [&] { ++first; });
  store.MakePurchase("p2", {}, [&] { ++second; });
  // Both requests may have failed already, since no user name is set. Counters and events are
  // cleared so that only the two store events below are counted.
  first = second = 0;
  analytics::Recorder::Main().Clear();
  // The event carries just a text; callback and product id come from the latest MakePurchase. The
  // callback is kept after its first use, so the consume failure calls it again and second reaches
  // 2.
  store.PurchaseFailedEvent("cancelled");
  store.ConsumePurchaseFailedEvent("gone");
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 2);
  const auto events = Events("iap_myket_purchase_failed");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].attributes.at("product_id"), "p2");
  EXPECT_EQ(events[0].attributes.at("reason"), "cancelled");
  EXPECT_EQ(events[1].attributes.at("reason"), "consume_failed: gone");
}

TEST_F(MyketStoreTest, WithoutAStoreAddressTheClientAnswersBillingNotSupported) {
  // Must be set before Initialize, which is the call that starts the client.
  engine::Settings::SetFlag(billing::BillingClient::kStoreUrlSetting, "");
  auto& store = Store();
  store.Initialize({});
  EXPECT_EQ(billing::BillingClient::InitCalls(), 1);
  // The answer comes later, through the engine's steps. The recorder was emptied in the
  // constructor, so the first event of any name ends the wait.
  EXPECT_TRUE(StepUntilWithIo([] { return !analytics::Recorder::Main().Events().empty(); }));
  EXPECT_FALSE(store.IsInitialized());
  const auto connection = Events("iap_myket_connection_failed");
  ASSERT_EQ(connection.size(), 1u);
  EXPECT_EQ(connection[0].attributes.at("details"), "billing not supported");
}

}  // namespace
