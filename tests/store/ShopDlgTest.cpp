// The shop dialog: how its pages are filled from the shop table, the ticket marks of a running
// lucky draw, and buying with its two outcomes.
#include "store/ShopDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <string>
#include <vector>

#include "core/app/GlobalVariables.h"
#include "core/app/MainThreadDispatcher.h"
#include "core/events/MessageDispatcher.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/loop/WallClock.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Application.h"
#include "engine/ui/Button.h"
#include "store/Purchaser.h"
#include "store/ShopConfig.h"
#include "support/DialogScene.h"
#include "support/UiClicks.h"

namespace {

using game::DialogType;
using game::ShopConfig;
using game::ShopDlg;
using game::ShopSonPanel;
using Answer = ShopDlg::LuckyDrawAnswer;

// Stands in for a platform store: a purchase is only written down and neither callback is run, so
// a test decides the outcome itself by sending the success or failure message.
class ReadyStore : public game::AbstractStore {
 public:
  std::vector<std::string> bought;
  void Initialize(const std::vector<std::optional<game::IAPItem>>&) override { _isIntialized = true; }
  void MakePurchase(const std::string& productId, std::function<void()>, std::function<void()>) override {
    bought.push_back(productId);
  }
  bool IsAvailableProduct(const std::string& productId) override { return ProductInfoMap.count(productId) > 0; }
  void OpenStoreRate() override {}
  void OpenStorePage() override {}
};

// Two packs (IDs 6, 7) and five coin items (IDs 1 to 5), listed by RichMoney; coin 2 and pack 7
// also show on the first page.
constexpr const char* kShop = R"({"data":[
  {"ID":1,"IsPack":0,"Name":"c1","GoldNum":100,"CostMoney":"1","RichMoney":50},
  {"ID":2,"IsPack":0,"Name":"c2","GoldNum":200,"CostMoney":"2","RichMoney":20,"FirstEnterShow":1},
  {"ID":3,"IsPack":0,"Name":"c3","GoldNum":300,"CostMoney":"3","RichMoney":30},
  {"ID":4,"IsPack":0,"Name":"c4","GoldNum":400,"CostMoney":"4","RichMoney":40},
  {"ID":5,"IsPack":0,"Name":"c5","GoldNum":500,"CostMoney":"5","RichMoney":10},
  {"ID":6,"IsPack":1,"Name":"p6","GoldNum":600,"CostMoney":"6","RichMoney":70,"Goods":"1,2;;5,1"},
  {"ID":7,"IsPack":1,"Name":"p7","GoldNum":700,"CostMoney":"7","RichMoney":60,"Goods":"3,1","FirstEnterShow":1}]})";
constexpr const char* kSale = R"({"data":[{"ID":1,"CostMoney":"1"}]})";

// Builds a successful answer for a draw running from start to end, both in Unix seconds. These
// tests look only at which product ids it lists.
Answer Draw(int64_t start, int64_t end, std::vector<std::string> products) {
  auto answer = std::make_shared<game::NakamaRPCUtility::GetLastActiveLuckyDrawResponse>();
  answer->success = true;
  answer->LeaderboardId = "draw";
  answer->StartTime = start;
  answer->EndTime = end;
  for (const std::string& id : products) answer->SpecialProducts.push_back({id, 3});
  return answer;
}

class ShopDlgTest : public testing_support::DialogScene {
 protected:
  // The order matters: the purchaser is given its store before the first frame, the test tables go
  // in after that frame, and MakeProducts runs after them so that iapItems is built from these
  // tables.
  ShopDlgTest() {
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    game::MainThreadDispatcher::Instance();
    auto& object = engine::GameObject::Create("Purchaser");
    purchaser = &object.AddComponent<game::Purchaser>();
    store = &object.AddComponent<ReadyStore>();
    purchaser->GetStore = engine::Handle<game::AbstractStore>(store);
    // The facade reads the shipped tables as it starts; these replace them.
    Step(1);
    ShopConfig::LoadFromText(kShop, kSale);
    purchaser->MakeProducts();
    store->Initialize({});
    // An entry of iapItems can be empty and is passed over. An item named c1 gets "title c1" and
    // "price c1"; a product id met twice keeps its first texts, since try_emplace does not
    // overwrite.
    for (const auto& item : purchaser->iapItems) {
      if (item) store->ProductInfoMap.try_emplace(item->productID, "title " + item->name, "price " + item->name);
    }
    SetDraw(nullptr);
  }
  // LuckyDrawSource and the shop tables are static and outlive the fixture, so both are emptied
  // for the next test.
  ~ShopDlgTest() override {
    ShopDlg::LuckyDrawSource = {};
    ShopConfig::Clear();
  }
  void SetDraw(Answer answer) {
    // Each call hands out a future that is already fulfilled, so the dialog has nothing to wait
    // for. The shared state outlives the local promise because the value is set before the promise
    // goes away.
    ShopDlg::LuckyDrawSource = [answer] {
      std::promise<Answer> p;
      p.set_value(answer);
      return p.get_future().share();
    };
  }
  ShopDlg& Shop() { return static_cast<ShopDlg&>(dialog(DialogType::ShopDlg)); }
  void Open() {
    ShowSettled(DialogType::ShopDlg, std::string("BuyInCastleScene"));
    Step(5);
  }
  // The IDs of the coin panels of each all-goods entry, in order.
  std::vector<std::vector<int>> Entries() {
    std::vector<std::vector<int>> out;
    for (const auto& entry : Shop().packageSon) {
      std::vector<int> ids;
      // Inactive panels are included because the all-goods page is hidden when the shop opens; a
      // pack entry yields one id, a coin column up to two.
      for (const auto* panel : entry->GetComponentsInChildren<ShopSonPanel>(engine::Inactive::Include)) ids.push_back(panel->id);
      out.push_back(ids);
    }
    return out;
  }
  // Lists the ids of the panels whose ticket mark is on, sorted so that the order of the panels
  // does not matter. An id appears once for each of its panels: coin 2 stands on both pages and is
  // listed twice. activeSelf ignores whether the parent page is hidden.
  std::vector<int> Marked() {
    std::vector<int> out;
    for (const auto& panel : Shop()._allShopPanels) {
      if (panel && panel->_ticketContainer->activeSelf()) out.push_back(panel->id);
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  game::Purchaser* purchaser = nullptr;
  ReadyStore* store = nullptr;
};

TEST_F(ShopDlgTest, PacksComeFirstThenCoinsInColumnsOfTwoInRichMoneyOrder) {
  Open();
  // Packs by RichMoney are 7 (60) and 6 (70); coins are 5 (10), 2 (20), 3 (30), 4 (40) and 1 (50),
  // cut into pairs with the odd one left alone.
  EXPECT_EQ(Entries(), (std::vector<std::vector<int>>{{7}, {6}, {5, 2}, {3, 4}, {1}}));
  EXPECT_FLOAT_EQ(Shop().allGoodsPanelGrid->sizeDelta().x, (ShopDlg::kCoinPanelSize.x + 21.0f) * 5);
  EXPECT_EQ(Shop().From, "BuyInCastleScene");
  // Rebuilt, not added to, on the next show.
  manager().CloseDialog(DialogType::ShopDlg, false, false);
  Open();
  EXPECT_EQ(Entries().size(), 5u);
  // Seven rows on the all-goods page plus the two repeated on the first page; a list carried over
  // from the first show would hold 18.
  EXPECT_EQ(Shop()._allShopPanels.size(), 9u);
}

TEST_F(ShopDlgTest, FirstEnterRowsAlsoShowOnTheFirstPage) {
  Open();
  std::vector<int> first;
  for (const auto& son : Shop().coinSon) first.push_back(son->GetComponent<ShopSonPanel>()->id);
  // The pack comes before the coin here too, although its RichMoney of 60 is above the coin's 20.
  EXPECT_EQ(first, (std::vector<int>{7, 2}));
  EXPECT_TRUE(Shop().firstEnterPanel->activeSelf());
  EXPECT_FALSE(Shop().allGoodsPanel->activeSelf());
}

TEST_F(ShopDlgTest, PanelsShowTheStoresTitleAndPriceAndAPacksGoods) {
  Open();
  const ShopSonPanel* pack = Shop().packageSon[1]->GetComponent<ShopSonPanel>();
  ASSERT_NE(pack, nullptr);
  EXPECT_EQ(pack->id, 6);
  EXPECT_NE(pack->costText->text().find("price"), std::string::npos);
  EXPECT_EQ(pack->goldText->text(), "600");
  std::vector<std::string> counts;
  // Pack 6 has the goods text "1,2;;5,1": the empty part between the two semicolons makes no
  // child, and the second number of each pair becomes the count, x2 and x1.
  for (int i = 0; i < pack->goodsGrid->childCount(); ++i) {
    counts.push_back(pack->goodsGrid->GetChild(i)->Find("Text")->gameObject().GetComponent<engine::Text>()->text());
  }
  EXPECT_EQ(counts, (std::vector<std::string>{"x2", "x1"}));
}

TEST_F(ShopDlgTest, TicketMarksFollowTheRunningDraw) {
  // Read once, so all cases share the same moment; the 60-second margins keep a slow run from
  // crossing a start or end time.
  const int64_t now = engine::WallClock::UnixSeconds();
  struct Case {
    const char* what;
    Answer draw;
    std::vector<int> marked;
  };
  const Case cases[] = {
      {"running", Draw(now - 60, now + 3600, {"com.qemra.gildmere.coin_2", "com.qemra.gildmere.pack_6"}), {2, 2, 6}},
      {"none", nullptr, {}},
      {"ended", Draw(now - 3600, now - 60, {"com.qemra.gildmere.coin_2"}), {}},
      {"not started", Draw(now + 60, now + 3600, {"com.qemra.gildmere.coin_2"}), {}},
  };
  // The answer is set before the shop opens, and the shop is closed after each case so that the
  // next show starts afresh. The cases after the first also show that marks from the earlier draw
  // do not linger.
  for (const Case& c : cases) {
    SetDraw(c.draw);
    Open();
    EXPECT_EQ(Marked(), c.marked) << c.what;
    manager().CloseDialog(DialogType::ShopDlg, false, false);
  }
}

TEST_F(ShopDlgTest, BuyingShowsTheLoadingAndASuccessClosesTheShop) {
  Open();
  ShopSonPanel* coin = Shop().coinSon[1]->GetComponent<ShopSonPanel>();
  ASSERT_EQ(coin->id, 2);
  coin->BuyBtnClicked();
  EXPECT_TRUE(Shop().Loading->activeSelf());
  EXPECT_EQ(store->bought, (std::vector<std::string>{"com.qemra.gildmere.coin_2"}));
  EXPECT_EQ(game::GlobalVariables::PurchasingID, 2);
  // The message carries the product id. A failure also opens PurchaseSuccessDlg, so the two
  // outcomes differ in what is left once that dialog closes.
  game::MessageDispatcher::Instance().SendMessage(game::MessageDispatcherType::ProcessPurchaseFail,
                                                  std::string("com.qemra.gildmere.coin_2"));
  SettleAnimations();
  EXPECT_FALSE(Shop().Loading->activeSelf());
  EXPECT_TRUE(dialog(DialogType::PurchaseSuccessDlg).gameObject().activeInHierarchy());
  // Closing the result brings back the shop the failure kept.
  manager().CloseDialog(DialogType::PurchaseSuccessDlg, false, true);
  SettleAnimations();
  EXPECT_TRUE(Shop().gameObject().activeInHierarchy()) << "a failure keeps the shop open";

  game::MessageDispatcher::Instance().SendMessage(game::MessageDispatcherType::ProcessPurchaseSuccess,
                                                  std::string("com.qemra.gildmere.coin_2"));
  SettleAnimations();
  EXPECT_TRUE(dialog(DialogType::PurchaseSuccessDlg).gameObject().activeInHierarchy());
  manager().CloseDialog(DialogType::PurchaseSuccessDlg, false, true);
  SettleAnimations();
  EXPECT_FALSE(Shop().gameObject().activeInHierarchy()) << "a success closes the shop";
}

TEST_F(ShopDlgTest, TheAllGoodsPageFadesAndGrowsInAndTheBadgesFollow) {
  Open();
  ASSERT_TRUE(ClickButton(DialogType::ShopDlg, "همه‌ی کالاها"));
  EXPECT_FALSE(Shop().firstEnterPanel->activeSelf());
  EXPECT_TRUE(Shop().allGoodsPanel->activeSelf());
  // Checked right after the click, while the fade has barely begun; the page takes no input until
  // the fade is over.
  EXPECT_LT(Shop()._allGoodsCanvasGroup->alpha(), 0.5f);
  EXPECT_FALSE(Shop()._allGoodsCanvasGroup->interactable());
  // The division is cut down to whole frames, so three spare ones make sure the fade has reached
  // its end.
  Step(static_cast<int>(ShopDlg::_allGoodsFadeDuration / kFrameTime) + 3);
  EXPECT_FLOAT_EQ(Shop()._allGoodsCanvasGroup->alpha(), 1.0f);
  EXPECT_TRUE(Shop()._allGoodsCanvasGroup->interactable());
  EXPECT_FLOAT_EQ(Shop().allGoodsPanel->transform().localScale().x, 1.0f);
  // Coin 1 carries "best", coin 5 "most", after 0.4 s.
  const ShopSonPanel* one = Shop().packageSon[4]->GetComponentInChildren<ShopSonPanel>(engine::Inactive::Include);
  const ShopSonPanel* five = Shop().packageSon[2]->GetComponentInChildren<ShopSonPanel>(engine::Inactive::Include);
  ASSERT_EQ(one->id, 1);
  ASSERT_EQ(five->id, 5);
  Step(30);
  EXPECT_TRUE(one->bestImage->activeSelf());
  EXPECT_FALSE(one->mostImage->activeSelf());
  EXPECT_TRUE(five->mostImage->activeSelf());
  EXPECT_FALSE(five->bestImage->activeSelf());
  ASSERT_TRUE(ClickButton(DialogType::ShopDlg, "پیشنهادها"));
  EXPECT_TRUE(Shop().firstEnterPanel->activeSelf());
  EXPECT_FALSE(Shop().allGoodsPanel->activeSelf());
}

}  // namespace
