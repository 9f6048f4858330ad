// The shop (dialog 6): the shop table's rows as product panels with the store's prices, on two
// pages: the first page holds the rows marked to show first, the all-goods page every pack and
// then every coin item (in columns of two) in a horizontal list. A buy button starts the
// purchase; a success closes the shop, a failure keeps it open behind the result dialog. Panels
// of products that earn lucky-draw tickets while a draw runs carry a ticket mark.
#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/SingletonComponent.h"
#include "core/config/ShopConfigData.h"
#include "core/events/BusMessage.h"
#include "core/events/MessageDispatcherType.h"
#include "dialogs/BaseDialog.h"
#include "dialogs/BaseUI.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "online/core/NakamaRPCUtility.h"

namespace game {

class TextLabel;

// One product panel.
class ShopSonPanel : public BaseUI {
 public:
  engine::Handle<engine::Text> nameText;
  engine::Handle<engine::Image> image;
  engine::Handle<engine::Text> goldText;
  engine::Handle<engine::Text> costText;
  ShopConfigData shopdata;
  engine::Handle<engine::RectTransform> goodsGrid;
  engine::Handle<engine::GameObject> bestImage;
  engine::Handle<engine::GameObject> mostImage;
  engine::Handle<engine::GameObject> _ticketContainer;
  engine::Handle<engine::Text> _ticketText;
  int32_t id = 0;

  // Fills the panel from its row.
  void Enter(const ShopConfigData& row);
  // The badges: id 1 "best", id 5 "most", 0.4 s after showing.
  void Show();
  void ApplyLuckyDraw(const std::vector<NakamaRPCUtility::LuckyDrawSpecialProduct>& specialProducts);
  void BuyBtnClicked();

 private:
  engine::Routine ShowBadgeSoon(engine::Handle<engine::GameObject> badge);
};

class ShopDlg : public BaseDialog, public SingletonComponent<ShopDlg> {
 public:
  using LuckyDrawAnswer = std::shared_ptr<NakamaRPCUtility::GetLastActiveLuckyDrawResponse>;
  static constexpr float _allGoodsFadeDuration = 0.35f;
  // The coin panels' gap in the all-goods list.
  static constexpr float kEntrySpacing = 21.0f;

  static ShopDlg* Instance() { return Current(); }
  static void RegisterPrefab();
  // Where the running draw comes from (the lucky-draw service; tests give their own).
  static inline std::function<std::shared_future<LuckyDrawAnswer>()> LuckyDrawSource;

  engine::Handle<engine::GameObject> firstEnterPanel;
  engine::Handle<engine::GameObject> allGoodsPanel;
  // The templates: a coin panel, a pack panel, one goods entry of a pack, a column of coins.
  static constexpr std::string_view shopSonPanelCoin = "Prefabs/Shop/ShopSonPanelCoin";
  static constexpr std::string_view shopSonPanelPack = "Prefabs/Shop/ShopSonPanelPack";
  static constexpr std::string_view goodsItem = "Prefabs/Shop/GoodsItem";
  static constexpr std::string_view CoinsGrid = "Prefabs/Shop/CoinsGrid";
  static constexpr engine::Vector2 kCoinPanelSize{300.0f, 330.0f};
  static constexpr engine::Vector2 kPackPanelSize{300.0f, 680.0f};
  engine::Handle<engine::RectTransform> firstEnterPanelGridPack;
  engine::Handle<engine::RectTransform> firstEnterPanelGridCoin;
  engine::Handle<engine::RectTransform> allGoodsPanelGrid;
  engine::Handle<engine::GameObject> Loading;
  std::vector<engine::Handle<engine::GameObject>> coinSon;
  std::vector<engine::Handle<engine::GameObject>> packageSon;
  std::vector<engine::Handle<ShopSonPanel>> _allShopPanels;
  std::string From;
  int32_t num = 0;
  engine::Handle<engine::GameObject> sonGrid;
  engine::Handle<engine::GameObject> _moreOptionSon;
  std::string currentBuyName;
  engine::Handle<engine::ScrollRect> _allGoodsScrollRect;
  engine::Handle<engine::CanvasGroup> _allGoodsCanvasGroup;

  void Show(const std::any& obj) override;
  void Purchase(int32_t purchasingID, const std::string& name);
  void ActiveLoading();
  void HideLoading();
  void CoinBtnClicked();
  void PackageBtnClicked();
  void Close();

  void ProcessPurchaseFail(MessageDispatcherType type, const BusMessage& arg);
  void ProcessPurchaseSuccess(MessageDispatcherType type, const BusMessage& arg);

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  static engine::GameObject& Build(engine::Transform& parent);
  void AddPack(const ShopConfigData& row);
  void AddCoin(const ShopConfigData& row);
  ShopSonPanel* MakePanel(std::string_view source, engine::Transform& parent, const ShopConfigData& row);
  static engine::GameObject& BuildPanel(engine::Transform& parent, bool pack);
  void ShowAllGoodsPage();
  void ScrollToStart();
  engine::Routine ScrollToStartNextFrame();
  engine::Routine MarkLuckyDraw();
};

}  // namespace game
