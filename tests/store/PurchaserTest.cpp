// The purchase facade: the products made from the tables, the gates before the store is asked,
// the outcome ends and the price and picture answers.
#include "store/Purchaser.h"

#include <gtest/gtest.h>

#include <any>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analytics/Recorder.h"
#include "core/app/GlobalVariables.h"
#include "core/events/MessageDispatcherType.h"
#include "core/hooks/DialogOpener.h"
#include "core/record/UserDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Runtime.h"
#include "engine/system/Application.h"
#include "store/ShopConfig.h"
#include "support/BusRecorder.h"
#include "support/EngineFixture.h"

namespace {

using game::DialogType;
using game::MessageDispatcherType;
using game::ShopConfig;

// A back-end that records what it is asked.
class FakeStore : public game::AbstractStore {
 public:
  int purchases = 0;
  std::string lastProduct;
  // Kept so that a test can play the store's refusal at a moment of its choosing.
  std::function<void()> lastFail;
  void Initialize(const std::vector<std::optional<game::IAPItem>>&) override { _isIntialized = true; }
  // Calls neither callback: the purchase stays open until the test calls lastFail. The success
  // callback is dropped.
  void MakePurchase(const std::string& productId, std::function<void()>, std::function<void()> onFail) override {
    ++purchases;
    lastProduct = productId;
    lastFail = std::move(onFail);
  }
  // Availability is just an entry in ProductInfoMap, so a test withdraws a product by erasing it.
  bool IsAvailableProduct(const std::string& productId) override { return ProductInfoMap.count(productId) > 0; }
  void OpenStoreRate() override {}
  void OpenStorePage() override {}
  // Turns readiness on and off without Initialize, for the gates that depend on it.
  void SetReady(bool ready) { _isIntialized = ready; }
};

// Takes the place of the game's dialogs: ShowDialog and CloseAllDialogs are recorded, the other
// requests do nothing.
class ResultDialogs : public game::DialogOpener {
 public:
  struct Shown {
    DialogType type;
    // Empty when the dialog was opened without a product id.
    std::optional<std::string> productId;
  };
  std::vector<Shown> shown;
  int closeAll = 0;
  void ShowDialog(DialogType type, std::any data, DialogType) override {
    // The pointer form of any_cast gives null for another type where the reference form would
    // throw. The match is exact: a const char* payload would count as no id.
    const auto* id = std::any_cast<std::string>(&data);
    shown.push_back({type, id ? std::optional<std::string>(*id) : std::nullopt});
  }
  void CloseAllDialogs() override { ++closeAll; }
  void CloseDialog(DialogType, bool, bool) override {}
  bool IsDialogShowing() const override { return !shown.empty(); }
  void MaskAllDlg() override {}
  void CancelMaskAllDlg() override {}
  void OpenBankDlg(float, bool, DialogType) override {}
  void OpenGetRewardDlg(float, std::any, DialogType) override {}
};

// Builds a table with IDs 1 to count. Row 2, for instance, gets cost "2.0", 200 gold, RichMoney 2
// and picture pic2. RichMoney rises with the ID, so sorting the shop by it keeps ID order. The
// extra text lands just before the closing brace and so has to begin with a comma.
std::string Rows(int count, const char* extra = "") {
  std::string text = R"({"data":[)";
  for (int id = 1; id <= count; ++id) {
    if (id > 1) text += ",";
    text += R"({"ID":)" + std::to_string(id) + R"(,"Name":"row )" + std::to_string(id) + R"(","CostMoney":")" +
            std::to_string(id) + R"(.0","GoldNum":)" + std::to_string(100 * id) + R"(,"RichMoney":)" +
            std::to_string(id) + R"(,"ImageName":"pic)" + std::to_string(id) + "\"" + extra + "}";
  }
  return text + "]}";
}

class PurchaserTest : public testing_support::EngineFixture {
 protected:
  PurchaserTest() {
    engine::Application::Reset();
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    // The provider holds this fixture's address, so the destructor has to remove it before dialogs
    // is gone.
    game::DialogOpener::SetProvider([this] { return &dialogs; });
    analytics::Recorder::Main().Clear();
    purchaser = &engine::GameObject::Create("Purchaser").AddComponent<game::Purchaser>();
    // The fake sits on the facade's own game object but is not connected yet; Tables sets the
    // handle.
    store = &purchaser->gameObject().AddComponent<FakeStore>();
  }
  ~PurchaserTest() override {
    game::DialogOpener::SetProvider({});
    ShopConfig::Clear();
  }
  // Tables given as texts; the products made from them and the fake store ready.
  void Tables(const std::string& shop, const std::string& sale) {
    // The order matters: products are made from the loaded tables, and the price list is filled
    // from the products.
    ShopConfig::LoadFromText(shop, sale);
    purchaser->MakeProducts();
    purchaser->GetStore = engine::Handle<game::AbstractStore>(store);
    store->SetReady(true);
    for (const auto& item : purchaser->iapItems) {
      // Places without a product are skipped. The price text contains the product id, so a price
      // fetched for the wrong product shows up in the comparison.
      if (item) store->ProductInfoMap.try_emplace(item->productID, item->name, "price of " + item->productID);
    }
  }
  std::vector<analytics::Event> Events(const std::string& name) const {
    std::vector<analytics::Event> out;
    for (const auto& e : analytics::Recorder::Main().Events()) {
      if (e.name == name) out.push_back(e);
    }
    return out;
  }

  ResultDialogs dialogs;
  // Both point at components that belong to the game object; the fixture does not delete them.
  game::Purchaser* purchaser = nullptr;
  FakeStore* store = nullptr;
};

TEST_F(PurchaserTest, ShopRowsThenSaleRowsGiveTheProductsAtTheirIndices) {
  Tables(Rows(6), Rows(3));
  // Six shop rows, three sale rows and the unused place 0 make ten. Sale row s sits at 6 + s, so
  // index 8 is sale row 2, with its name "row 2" and 100 * 2 coins.
  ASSERT_EQ(purchaser->iapItems.size(), 10u);
  EXPECT_FALSE(purchaser->iapItems[0].has_value());
  const std::vector<std::string> ids = {"com.qemra.gildmere.coin_1", "com.qemra.gildmere.coin_2",
                                        "com.qemra.gildmere.coin_3", "com.qemra.gildmere.coin_4",
                                        "com.qemra.gildmere.coin_5", "com.qemra.gildmere.coin_6",
                                        "com.qemra.gildmere.sale_1", "com.qemra.gildmere.sale_2",
                                        "com.qemra.gildmere.sale_3"};
  for (int i = 1; i <= 9; ++i) {
    ASSERT_TRUE(purchaser->iapItems[i].has_value()) << i;
    EXPECT_EQ(purchaser->iapItems[i]->productID, ids[i - 1]);
    // The tag repeats the item's own index in the list.
    EXPECT_EQ(purchaser->iapItems[i]->tag, i);
  }
  EXPECT_EQ(purchaser->iapItems[8]->name, "row 2");
  EXPECT_EQ(purchaser->iapItems[8]->richProductID, "com.qemra.gildmere.sale_2");
  EXPECT_EQ(purchaser->iapItems[8]->coinNum, 200);

  purchaser->BuyProduct(8);
  EXPECT_EQ(store->purchases, 1);
  EXPECT_EQ(store->lastProduct, "com.qemra.gildmere.sale_2");
  EXPECT_FALSE(game::GlobalVariables::ResumeFromDesktop);
  // Still true because the fake has not answered; a refusal turns it off again.
  EXPECT_TRUE(game::GlobalVariables::Purchasing);
  ASSERT_EQ(Events("iap_purchase_started").size(), 1u);
  EXPECT_EQ(Events("iap_purchase_started")[0].attributes.at("ProductID"), "com.qemra.gildmere.sale_2");
  // The product id is part of this event's name, unlike iap_purchase_started, which carries it as
  // an attribute.
  EXPECT_EQ(Events("iap_shop_item_id:com.qemra.gildmere.sale_2").size(), 1u);
}

TEST_F(PurchaserTest, APackRowIsSoldAsAPack) {
  Tables(Rows(3), Rows(1));
  // Replaces the tables just loaded. iapItems still holds the old products until MakeProducts runs
  // again.
  ShopConfig::LoadFromText(R"({"data":[{"ID":1},{"ID":2},{"ID":3},{"ID":4,"IsPack":1},{"ID":5,"IsPack":2}]})",
                           Rows(1));
  purchaser->MakeProducts();
  // Any of the IsPack values used here, 1 or 2, gives the pack prefix, and a row without the field
  // stays a coin product. The number after the prefix is the row's ID in both cases.
  EXPECT_EQ(purchaser->iapItems[4]->productID, "com.qemra.gildmere.pack_4");
  EXPECT_EQ(purchaser->iapItems[5]->productID, "com.qemra.gildmere.pack_5");
  EXPECT_EQ(purchaser->iapItems[3]->productID, "com.qemra.gildmere.coin_3");
}

TEST_F(PurchaserTest, TablePricesRoundHalvesToEven) {
  struct Case {
    const char* cost;
    int price;
  };
  // A half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4 and 0.5 gives 0. Other fractions
  // go to the nearest number, so 16.9 gives 17. A text that is no number gives 0.
  const Case cases[] = {{"2.5", 2}, {"3.5", 4}, {"3.6", 4}, {"16.9", 17}, {"0.5", 0}, {"abc", 0}, {"", 0}};
  for (const Case& c : cases) EXPECT_EQ(game::Purchaser::RoundedPrice(c.cost), c.price) << c.cost;
}

TEST_F(PurchaserTest, BuyingOfflineFailsWithoutAskingTheStore) {
  Tables(Rows(2), Rows(1));
  // The recorder has to exist before the purchase, or the failure message would pass unheard.
  auto& bus = testing_support::BusRecorder::Create({MessageDispatcherType::ProcessPurchaseFail});
  // Set after Tables, so the store is ready and the product listed; the network is the only gate
  // left to refuse.
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  game::GlobalVariables::PurchasingID = 2;
  purchaser->BuyProduct(2);
  EXPECT_EQ(store->purchases, 0);
  ASSERT_EQ(Events("iap_failed").size(), 1u);
  EXPECT_EQ(Events("iap_failed")[0].attributes.at("reason"), "no_network");
  ASSERT_EQ(dialogs.shown.size(), 1u);
  // One dialog type serves both outcomes. A purchase refused at a gate opens it without a product
  // id.
  EXPECT_EQ(dialogs.shown[0].type, DialogType::PurchaseSuccessDlg);
  EXPECT_FALSE(dialogs.shown[0].productId.has_value());
  EXPECT_EQ(bus.Count(MessageDispatcherType::ProcessPurchaseFail), 1);
  EXPECT_FALSE(game::GlobalVariables::PurchaseSuccess);
  // The row being bought is kept in the record all the same.
  ASSERT_TRUE(game::UserDataManager::Instance().userData().productData.has_value());
  EXPECT_EQ(game::UserDataManager::Instance().userData().productData->ID, 2);
}

TEST_F(PurchaserTest, EachGateHasItsReason) {
  Tables(Rows(2), Rows(1));
  store->SetReady(false);
  purchaser->BuyProduct(1);
  // Ready again, so that the second purchase gets past the readiness gate and is stopped by the
  // product list alone.
  store->SetReady(true);
  // Only coin_2 is withdrawn; it still has its place in iapItems, so the refusal comes from the
  // store's list.
  store->ProductInfoMap.erase("com.qemra.gildmere.coin_2");
  purchaser->BuyProduct(2);
  const auto failed = Events("iap_failed");
  ASSERT_EQ(failed.size(), 2u);
  EXPECT_EQ(failed[0].attributes.at("reason"), "store_not_initialized");
  EXPECT_EQ(failed[1].attributes.at("reason"), "product_not_available");
  EXPECT_EQ(store->purchases, 0);
  // Each refusal shows its own result dialog.
  EXPECT_EQ(dialogs.shown.size(), 2u);
}

TEST_F(PurchaserTest, AGapInTheIdsLeavesItsPlaceEmptyAndBuyingThereFails) {
  Tables(R"({"data":[{"ID":1},{"ID":3},{"ID":3}]})", Rows(1));
  // Three shop rows mean places 1 to 3. ID 2 has no row, so place 2 is empty, and the doubled ID 3
  // fills place 3 once. The sale row follows at 3 + 1 = 4, which makes five places with place 0.
  ASSERT_EQ(purchaser->iapItems.size(), 5u);
  EXPECT_FALSE(purchaser->iapItems[2].has_value());
  EXPECT_EQ(purchaser->iapItems[3]->productID, "com.qemra.gildmere.coin_3");
  EXPECT_EQ(purchaser->iapItems[4]->productID, "com.qemra.gildmere.sale_1");
  EXPECT_TRUE(log.Contains("no row has ID 2"));
  // Covers an empty place, the first index past the end, one far past it and a negative one. Each
  // ends in a dialog, and the store is asked for none.
  for (int index : {2, 5, 99, -1}) purchaser->BuyProduct(index);
  EXPECT_EQ(store->purchases, 0);
  EXPECT_EQ(dialogs.shown.size(), 4u);
  // An empty place and an index outside the list give the same price text.
  EXPECT_EQ(purchaser->GetProductPrice(2), purchaser->GetProductPrice(99));
}

TEST_F(PurchaserTest, AStoreRefusalEndsInTheFailureForm) {
  Tables(Rows(2), Rows(1));
  purchaser->BuyProduct(1);
  // Stops the test here if no callback came, because calling an empty std::function throws.
  ASSERT_TRUE(store->lastFail);
  store->lastFail();
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_FALSE(dialogs.shown[0].productId.has_value());
  // The refusal ends the purchase that BuyProduct had marked as running.
  EXPECT_FALSE(game::GlobalVariables::Purchasing);
  // A refusal shows its result over the dialogs already open; they are not closed.
  EXPECT_EQ(dialogs.closeAll, 0);
}

TEST_F(PurchaserTest, ADeliveredPurchaseClosesTheDialogsAndOpensTheResult) {
  Tables(Rows(2), Rows(1));
  auto& bus = testing_support::BusRecorder::Create(
      {MessageDispatcherType::ProcessPurchaseSuccess, MessageDispatcherType::ProcessPurchaseFail});
  // Called without a BuyProduct before it: the notification alone is enough to post the message,
  // open the dialog and record the event.
  purchaser->OnReceivedPurchaseSuccessNotification({.TransactionId = "t", .ProductId = "com.qemra.gildmere.coin_2"});
  purchaser->OnReceivedPurchaseFailureNotification({.ErrorCode = 3, .Error = "bad", .ProductId = "com.qemra.gildmere.coin_1"});
  ASSERT_EQ(bus.messages().size(), 2u);
  // Each notification posts one message with its product id as text, so listeners learn the
  // product from the message itself.
  EXPECT_EQ(bus.messages()[0].type, MessageDispatcherType::ProcessPurchaseSuccess);
  EXPECT_EQ(std::get<std::string>(bus.messages()[0].arg), "com.qemra.gildmere.coin_2");
  EXPECT_EQ(std::get<std::string>(bus.messages()[1].arg), "com.qemra.gildmere.coin_1");
  // Counts one after both notifications: only the success closes the open dialogs.
  EXPECT_EQ(dialogs.closeAll, 1);
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown[0].productId, "com.qemra.gildmere.coin_2");
  // A reported failure passes its product id to the dialog, unlike a refusal at a gate, which
  // passes none.
  EXPECT_EQ(dialogs.shown[1].productId, "com.qemra.gildmere.coin_1");
  ASSERT_EQ(Events("iap_success").size(), 1u);
  EXPECT_EQ(Events("iap_success")[0].attributes.at("product_name"), "com.qemra.gildmere.coin_2");
  // The failure came last, so the flag ends up false although a success went before it.
  EXPECT_FALSE(game::GlobalVariables::PurchaseSuccess);
}

TEST_F(PurchaserTest, PricesAreTheStoresOwnTextsOrTheUnavailableText) {
  Tables(Rows(2), Rows(1));
  EXPECT_EQ(purchaser->GetProductPrice(1), "price of com.qemra.gildmere.coin_1");
  EXPECT_EQ(purchaser->GetProductPrice("com.qemra.gildmere.sale_1"), "price of com.qemra.gildmere.sale_1");
  // The text itself is not spelled out here. Place 0 never holds a product, so its answer serves
  // as the value the other misses are compared with.
  const std::string unavailable = purchaser->GetProductPrice(0);
  EXPECT_NE(unavailable, "");
  // Two shop rows and one sale row fill places 1 to 3, so 7 is past the end.
  EXPECT_EQ(purchaser->GetProductPrice(7), unavailable);
  EXPECT_EQ(purchaser->GetProductPrice(""), unavailable);
  store->SetReady(false);
  // The price is still in ProductInfoMap, but while the store is not ready it is not given out.
  EXPECT_EQ(purchaser->GetProductPrice(1), unavailable);
  // Readiness gates the item as well, even though iapItems[1] is filled.
  EXPECT_FALSE(purchaser->GetIAPItem(1).has_value());
}

TEST_F(PurchaserTest, PicturesByProductId) {
  Tables(Rows(3), Rows(2));
  struct Case {
    const char* productId;
    std::optional<std::string> image;
  };
  // The prefix picks the table and the number picks the row: sale_2 reads sale row 2, while coin
  // and pack both read the shop, so pack_1 finds pic1 though row 1 is sold as a coin product.
  // bank_6 has a fixed picture that is in neither table. sale_x has no number and is logged;
  // coin_9 has a number but no row.
  const Case cases[] = {
      {"com.qemra.gildmere.bank_6", "mao"},
      {"com.qemra.gildmere.sale_2", "pic2"},
      {"com.qemra.gildmere.coin_3", "pic3"},
      {"com.qemra.gildmere.pack_1", "pic1"},
      {"com.qemra.gildmere.sale_x", std::nullopt},
      {"com.qemra.gildmere.coin_9", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(purchaser->GetImageNameByProductId(c.productId), c.image) << c.productId;
  EXPECT_TRUE(log.Contains("Unrecognized product ID format: com.qemra.gildmere.sale_x"));
}

// Every product the shipped tables make is one the game server knows, with its price and goods.
TEST_F(PurchaserTest, EveryShippedProductHasItsEntryInTheServersInventory) {
  // Makes the products from the shipped tables, not from texts given by the test. It has to come
  // before the row counts are read below.
  purchaser->BuildProducts();
  std::ifstream in(std::string(GM_SOURCE_DIR) + "/server/data/product_inventory.json");
  // If the file cannot be read, parse throws and the test fails instead of comparing against
  // nothing.
  const nlohmann::json inventory = nlohmann::json::parse(in);
  // The server's list is grouped by kind with keys of its own; it is indexed again by sku_id,
  // which is what an item's productID is matched with.
  std::map<std::string, nlohmann::json> bySku;
  for (const char* kind : {"shop", "sale", "bank"}) {
    for (const auto& [key, entry] : inventory.at(kind).items()) bySku[entry.at("sku_id")] = entry;
  }
  // Goods ids and the inventory fields that hold their counts. Id 7 is missing because it is a
  // time and is compared separately below. Any other id makes at() throw, so a new kind of goods
  // has to be added here.
  const std::map<int, const char*> fields = {{1, "bombNumber"},       {2, "rainBowBallNumber"},
                                             {3, "doubleBeesNumber"}, {4, "malletNumber"},
                                             {5, "magicMalletNumber"}, {6, "gloveNumber"}};
  int checked = 0;
  const int n = ShopConfig::GetShopItemCount();
  // Starts at 1, since place 0 is empty by design. Unlike in the gap test, an empty place after it
  // is a failure.
  for (std::size_t i = 1; i < purchaser->iapItems.size(); ++i) {
    ASSERT_TRUE(purchaser->iapItems[i].has_value()) << i;
    const game::IAPItem& item = *purchaser->iapItems[i];
    // Has to stand before the lookup below: operator[] would add an empty entry for an unknown
    // product.
    ASSERT_TRUE(bySku.count(item.productID)) << item.productID;
    const nlohmann::json& entry = bySku[item.productID];
    EXPECT_GT(entry.value("price", 0), 0) << item.productID;
    // The fallback of -1 makes an entry without a coin field fail even for an item with 0 coins.
    EXPECT_EQ(entry.value("coin", -1), item.coinNum) << item.productID;
    // Places up to n are shop rows and the rest are sale rows counted from 1. With n = 6, place 8
    // is sale row 2.
    const auto row = static_cast<int>(i) <= n ? ShopConfig::GetshopData(static_cast<int>(i))
                                              : ShopConfig::GetSaleData(static_cast<int>(i) - n);
    for (const game::ShopGoods& g : ShopConfig::ParseGoods(row.Goods)) {
      if (g.id == 7) {
        // The table's count is multiplied by 60 to match the server's value, so 60 in the table
        // must be 3600 there.
        EXPECT_EQ(entry.value("unlimitedLifeTM", 0), g.count * 60) << item.productID;
      } else {
        EXPECT_EQ(entry.value(fields.at(g.id), 0), g.count) << item.productID << " goods " << g.id;
      }
    }
    ++checked;
  }
  // Shows that the loop went over every shop and sale row, so a short product list cannot pass
  // unnoticed.
  EXPECT_EQ(checked, n + ShopConfig::GetSaleItemCount());
  // The bank product is not among iapItems, so the loop does not reach it and it is looked up on
  // its own.
  EXPECT_TRUE(bySku.count("com.qemra.gildmere.bank_6"));
}

}  // namespace
