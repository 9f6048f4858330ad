// The shop dialog and its product panels.
#include "store/ShopDlg.h"

#include <algorithm>
#include <string>

#include "analytics/AnalyticsEvents.h"
#include "core/app/GlobalVariables.h"
#include "core/app/MainThreadDispatcher.h"
#include "core/events/MessageDispatcher.h"
#include "core/events/MessageHandler.h"
#include "core/hooks/CastleScreen.h"
#include "core/hooks/DialogOpener.h"
#include "core/log/DebugUtils.h"
#include "core/text/TextLabel.h"
#include "core/text/TextUtility.h"
#include "core/ui/UiRects.h"
#include "dialogs/DialogLook.h"
#include "engine/loop/Waits.h"
#include "engine/objects/Prefabs.h"
#include "engine/objects/SceneManager.h"
#include "engine/loop/WallClock.h"
#include "engine/system/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "online/core/AsyncTask.h"
#include "online/services/NakamaLuckyDrawHandler.h"
#include "store/Purchaser.h"
#include "store/ShopConfig.h"
#include "tween/Easing.h"
#include "tween/TransformTweens.h"
#include "tween/TweenManager.h"
#include "tween/UiTweens.h"

namespace game {

namespace {

// Seconds between showing a panel and its badge appearing.
constexpr float kBadgeDelay = 0.4f;
constexpr float kPageHeight = 700.0f;
constexpr engine::Color kCard{1.0f, 0.99f, 0.94f, 1.0f};
constexpr engine::Color kGold{0.96f, 0.70f, 0.12f, 1.0f};
constexpr engine::Color kTicket{0.55f, 0.20f, 0.62f, 1.0f};

// A goods id without a picture, such as 7, gives nullptr; Enter then sets only the count and
// leaves the icon without a sprite.
const char* GoodsPicture(int32_t goodsId) {
  switch (goodsId) {
    case 1: return "Textures/Shop/zhadantong";
    case 2: return "Textures/Shop/huangguan";
    case 3: return "Textures/Shop/shuangmifeng";
    case 4: return "Textures/Shop/shaozi";
    case 5: return "Textures/Shop/chuizi";
    case 6: return "Textures/Shop/shoutao";
    default: return nullptr;
  }
}

// Persian texts are shaped for the label; others go as they are.
void SetShaped(engine::Text& label, const std::string& text) {
  TextUtility::SetTranslatedText(*TextLabel::Adapter(label), text, true);
}

engine::Text& AddLabel(engine::RectTransform& parent, const std::string& name, int size, engine::Color color) {
  engine::RectTransform& rect = MakeRect(name, parent);
  auto& text = rect.gameObject().AddComponent<engine::Text>();
  text.SetFontSize(size);
  text.SetColor(color);
  text.SetAlignment(engine::TextAnchor::MiddleCenter);
  // Labels let taps through, so the text on a buy button does not catch the tap meant for the
  // button.
  text.SetRaycastTarget(false);
  return text;
}

void Place(engine::RectTransform& rect, engine::Vector2 size, engine::Vector2 at) {
  // Both anchors sit at the parent's centre, so the position is an offset from there and the size
  // does not follow the parent.
  rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(at);
}

// Enter finds the children by the names "Image" and "Text"; after a rename here the goods would
// silently lose their picture or count.
engine::GameObject& BuildGoodsItem(engine::Transform& parent) {
  engine::RectTransform& rect = MakeRect("GoodsItem", parent);
  rect.SetSizeDelta({80, 110});
  engine::RectTransform& picture = MakeRect("Image", rect);
  Place(picture, {72, 72}, {0, 16});
  picture.gameObject().AddComponent<engine::Image>().SetRaycastTarget(false);
  engine::Text& count = AddLabel(rect, "Text", 30, DialogLook::kBodyText);
  Place(*count.rectTransform(), {80, 36}, {0, -38});
  return rect.gameObject();
}

engine::GameObject& BuildCoinsGrid(engine::Transform& parent) {
  engine::RectTransform& rect = MakeRect("CoinsGrid", parent);
  rect.SetSizeDelta({ShopDlg::kCoinPanelSize.x, ShopDlg::kPackPanelSize.y});
  auto& column = rect.gameObject().AddComponent<engine::VerticalLayoutGroup>();
  // The gap is what two coin panels leave of a pack panel's height, so a full column is exactly as
  // tall as a pack beside it.
  column.SetSpacing(ShopDlg::kPackPanelSize.y - 2 * ShopDlg::kCoinPanelSize.y);
  column.SetChildAlignment(engine::TextAnchor::UpperCenter);
  // The layout only positions the children; each panel keeps the size BuildPanel gave it.
  column.SetChildControlWidth(false);
  column.SetChildControlHeight(false);
  column.SetChildForceExpandWidth(false);
  column.SetChildForceExpandHeight(false);
  return rect.gameObject();
}

}  // namespace

// --- ShopSonPanel ---

void ShopSonPanel::Enter(const ShopConfigData& row) {
  gameObject().SetActive(true);
  // Set before Show, which picks the badge by this ID, and before the product lookup.
  id = row.ID;
  // Scripted runs tap a product by its ID.
  if (engine::Transform* buy = transform().Find("BuyBtn")) buy->gameObject().SetName("BuyBtn" + std::to_string(id));
  Purchaser* purchaser = Purchaser::Instance();
  const IAPItem* product = purchaser != nullptr ? purchaser->ProductAt(id) : nullptr;
  if (nameText && product != nullptr) {
    const AbstractStore* store = purchaser->GetStore.get();
    // Without a store the iterator is only default-constructed. The next line tests the store
    // first, so it is then neither compared nor read.
    const auto info = store != nullptr ? store->ProductInfoMap.find(product->productID) : decltype(store->ProductInfoMap)::const_iterator();
    SetShaped(*nameText, store != nullptr && info != store->ProductInfoMap.end() ? info->second.Name : row.Name);
  }
  if (image) image->SetSprite(engine::Resources::LoadSprite("Textures/Elements2/" + row.ImageName));
  Show();
  if (goldText) goldText->SetText(std::to_string(row.GoldNum));
  // BuyBtnClicked buys from this copy, so the panel does not depend on the table lists after this.
  shopdata = row;
  if (costText) {
    const std::string price = purchaser != nullptr ? purchaser->GetProductPrice(row.ID) : "";
    // The price is empty when there is no facade, and the label then reads "Error".
    SetShaped(*costText, price.empty() ? "Error" : price);
  }
  if (row.IsPack == 1 && goodsGrid) {
    // Goods "1,2;7,30" make two items: "x2" with the picture of id 1, and "x30" without a picture.
    for (const ShopGoods& goods : ShopConfig::ParseGoods(row.Goods)) {
      engine::GameObject* item = engine::Prefabs::Instantiate(ShopDlg::goodsItem, goodsGrid.get());
      // When the template cannot be made, the remaining entries would fail in the same way, so the
      // loop ends.
      if (item == nullptr) break;
      item->SetActive(true);
      if (engine::Transform* text = item->transform().Find("Text")) {
        if (auto* label = text->gameObject().GetComponent<engine::Text>()) label->SetText("x" + std::to_string(goods.count));
      }
      if (const char* picture = GoodsPicture(goods.id)) {
        if (engine::Transform* at = item->transform().Find("Image")) {
          if (auto* icon = at->gameObject().GetComponent<engine::Image>()) icon->SetSprite(engine::Resources::LoadSprite(picture));
        }
      }
    }
  }
}

// The badge is passed by value as a handle, because the routine outlives the call and the panel
// may be destroyed during the wait.
engine::Routine ShopSonPanel::ShowBadgeSoon(engine::Handle<engine::GameObject> badge) {
  co_await engine::WaitForSeconds{kBadgeDelay};
  if (badge) badge->SetActive(true);
}

// Row ID 1 gets the "best" badge, ID 5 the "most" badge, and other rows neither. Enter calls this
// once while filling the panel, and PackageBtnClicked calls it again when the all-goods page
// opens.
void ShopSonPanel::Show() {
  engine::Handle<engine::GameObject> later;
  if (id == 1) {
    if (mostImage) mostImage->SetActive(false);
    later = bestImage;
  } else if (id == 5) {
    if (bestImage) bestImage->SetActive(false);
    later = mostImage;
  } else {
    if (bestImage) bestImage->SetActive(false);
    if (mostImage) mostImage->SetActive(false);
    return;
  }
  // Hidden first, so that a repeated call lets the badge appear anew after the delay.
  if (later) later->SetActive(false);
  const engine::Transform* parent = transform().parent();
  const engine::Transform* grandparent = parent != nullptr ? parent->parent() : nullptr;
  // The delay starts only when the panel's surroundings are visible. While Show fills the closed
  // all-goods page this is false, so those badges stay hidden until PackageBtnClicked calls again.
  if (later && grandparent != nullptr && grandparent->gameObject().activeInHierarchy()) StartCoroutine(ShowBadgeSoon(later));
}

void ShopSonPanel::ApplyLuckyDraw(const std::vector<NakamaRPCUtility::LuckyDrawSpecialProduct>& specialProducts) {
  if (!_ticketContainer) return;
  const Purchaser* purchaser = Purchaser::Instance();
  // ProductAt answers whatever the store's state, so tickets can be shown before purchasing is
  // ready.
  const IAPItem* product = purchaser != nullptr ? purchaser->ProductAt(id) : nullptr;
  if (!specialProducts.empty() && product != nullptr) {
    const auto found = std::find_if(specialProducts.begin(), specialProducts.end(),
                                    [&](const auto& special) { return special.ProductId == product->productID; });
    // The draw names its products by store product ID, not by row ID. An empty list, an unknown
    // product or a missing facade falls through and hides the ticket, which also clears a mark set
    // earlier.
    if (found != specialProducts.end()) {
      _ticketContainer->SetActive(true);
      if (_ticketText) _ticketText->SetText(std::to_string(found->TicketAmount));
      return;
    }
  }
  _ticketContainer->SetActive(false);
}

void ShopSonPanel::BuyBtnClicked() {
  AnalyticsEvents::SendEvent(AnalyticsEvents::ClickBuyShopItem, static_cast<float>(shopdata.ID));
  if (ShopDlg* shop = ShopDlg::Instance()) {
    // The overlay goes up before the purchase starts, since Purchase takes it down again when
    // there is no facade; in the reverse order it would stay up.
    shop->ActiveLoading();
    shop->Purchase(shopdata.ID, shopdata.Name);
  }
}

// --- ShopDlg ---

engine::GameObject& ShopDlg::BuildPanel(engine::Transform& parent, bool pack) {
  const engine::Vector2 size = pack ? kPackPanelSize : kCoinPanelSize;
  engine::RectTransform& rect = MakeRect(pack ? "ShopSonPanelPack" : "ShopSonPanelCoin", parent);
  rect.SetSizeDelta(size);
  rect.gameObject().AddComponent<engine::Image>().SetColor(kCard);
  ShopSonPanel& panel = rect.gameObject().AddComponent<ShopSonPanel>();
  // Heights are measured from the panel's centre, so top is the upper edge and -top the lower one.
  // The name at top - 36 lies 36 below the upper edge, the buy button at -top + 52 lies 52 above
  // the lower edge.
  const float top = size.y / 2;
  panel.nameText = &AddLabel(rect, "Name", 32, DialogLook::kBodyText);
  Place(*panel.nameText->rectTransform(), {size.x - 20, 50}, {0, top - 36});
  engine::RectTransform& picture = MakeRect("Image", rect);
  Place(picture, {120, 120}, {0, top - 130});
  panel.image = &picture.gameObject().AddComponent<engine::Image>();
  panel.image->SetRaycastTarget(false);
  panel.goldText = &AddLabel(rect, "Gold", 38, kGold);
  Place(*panel.goldText->rectTransform(), {size.x - 20, 44}, {0, top - 220});
  if (pack) {
    engine::RectTransform& goods = MakeRect("Goods", rect);
    // Three columns of 80 with two gaps of 8 are 256 wide, and two rows of 110 with one gap are
    // 228 high, so up to six goods fit the height of 240.
    Place(goods, {size.x - 20, 240}, {0, top - 380});
    auto& grid = goods.gameObject().AddComponent<engine::GridLayoutGroup>();
    grid.SetCellSize({80, 110});
    grid.SetSpacing({8, 8});
    grid.SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    grid.SetConstraintCount(3);
    grid.SetChildAlignment(engine::TextAnchor::UpperCenter);
    // Set for packs only; Enter tests this handle before it adds goods.
    panel.goodsGrid = &goods;
  }
  engine::RectTransform& buy = MakeRect("BuyBtn", rect);
  Place(buy, {size.x - 40, 76}, {0, -top + 52});
  auto& plate = buy.gameObject().AddComponent<engine::Image>();
  plate.SetColor(DialogLook::kPrimary);
  auto& button = buy.gameObject().AddComponent<engine::Button>();
  button.SetTargetGraphic(&plate);
  panel.costText = &AddLabel(buy, "Cost", 30, DialogLook::kButtonText);
  Stretch(*panel.costText->rectTransform());
  // The listener holds a handle instead of a reference, so a tap that arrives after the panel is
  // destroyed does nothing.
  button.onClick.AddListener([handle = engine::Handle<ShopSonPanel>(panel)] {
    if (handle) handle->BuyBtnClicked();
  });
  const auto badge = [&](const char* name, const char* text, engine::Color color) {
    engine::RectTransform& b = MakeRect(name, rect);
    // Sits at the upper right corner and sticks out over the edge: centred 14 above it and 44
    // high, it reaches 36 above the panel. The ticket takes the upper left corner in the same way.
    Place(b, {120, 44}, {size.x / 2 - 70, top + 14});
    b.gameObject().AddComponent<engine::Image>().SetColor(color);
    engine::Text& label = AddLabel(b, "Text", 24, DialogLook::kButtonText);
    Stretch(*label.rectTransform());
    SetShaped(label, text);
    // Built hidden; ShopSonPanel::Show decides which badge appears, and when.
    b.gameObject().SetActive(false);
    return engine::Handle<engine::GameObject>(&b.gameObject());
  };
  panel.bestImage = badge("Best", "بهترین", DialogLook::kDanger);
  panel.mostImage = badge("Most", "پرفروش", DialogLook::kSecondary);
  engine::RectTransform& ticket = MakeRect("Ticket", rect);
  Place(ticket, {110, 44}, {-size.x / 2 + 66, top + 14});
  ticket.gameObject().AddComponent<engine::Image>().SetColor(kTicket);
  panel._ticketText = &AddLabel(ticket, "Text", 26, DialogLook::kButtonText);
  Stretch(*panel._ticketText->rectTransform());
  // Stays hidden until ApplyLuckyDraw finds the product among the draw's special products.
  ticket.gameObject().SetActive(false);
  panel._ticketContainer = &ticket.gameObject();
  return rect.gameObject();
}

void ShopDlg::RegisterPrefab() {
  // These registrations must come before the shop is shown: MakePanel, AddCoin and Enter create
  // their objects by these names. The two lambdas give BuildPanel the one-argument form the
  // registry takes and fix whether it builds a pack or a coin panel.
  engine::Prefabs::Register(std::string(shopSonPanelCoin), [](engine::Transform& p) -> engine::GameObject& { return BuildPanel(p, false); });
  engine::Prefabs::Register(std::string(shopSonPanelPack), [](engine::Transform& p) -> engine::GameObject& { return BuildPanel(p, true); });
  engine::Prefabs::Register(std::string(goodsItem), &BuildGoodsItem);
  engine::Prefabs::Register(std::string(CoinsGrid), &BuildCoinsGrid);
  engine::Prefabs::Register(DialogResourcePath(DialogType::ShopDlg), &Build);
}

// Builds the dialog's whole tree in code and stores handles to the parts that the methods below
// switch and fill. No products are added here; Show creates them from the tables on every opening.
engine::GameObject& ShopDlg::Build(engine::Transform& parent) {
  DialogLook look(parent, DialogType::ShopDlg);
  ShopDlg& dialog = look.AddDialog<ShopDlg>();
  look.title().SetText("فروشگاه");
  const auto page = [&](const char* name) -> engine::RectTransform& {
    engine::RectTransform& row = look.AddRow(name, kPageHeight);
    return row;
  };
  // The first page: its packs, then its coin items, side by side.
  engine::RectTransform& first = page("FirstEnterPanel");
  engine::RectTransform& firstRow = MakeRect("Grids", first);
  Stretch(firstRow);
  auto& firstLayout = firstRow.gameObject().AddComponent<engine::HorizontalLayoutGroup>();
  firstLayout.SetSpacing(kEntrySpacing);
  firstLayout.SetChildAlignment(engine::TextAnchor::MiddleCenter);
  firstLayout.SetChildControlWidth(false);
  firstLayout.SetChildControlHeight(false);
  firstLayout.SetChildForceExpandWidth(false);
  firstLayout.SetChildForceExpandHeight(false);
  const auto grid = [&](const char* name, engine::Vector2 size) -> engine::RectTransform& {
    engine::RectTransform& g = MakeRect(name, firstRow);
    g.SetSizeDelta(size);
    auto& layout = g.gameObject().AddComponent<engine::GridLayoutGroup>();
    // The string_view compares the text of the name; comparing the two pointers would not be
    // reliable.
    layout.SetCellSize(std::string_view(name) == "GridCoin" ? kCoinPanelSize : kPackPanelSize);
    // The same vertical gap as in a CoinsGrid column, so two coin panels fill the height of one
    // pack here too.
    layout.SetSpacing({kEntrySpacing, kPackPanelSize.y - 2 * kCoinPanelSize.y});
    // Filling starts at the right, in line with the right-to-left Persian texts.
    layout.SetStartCorner(engine::GridLayoutGroup::Corner::UpperRight);
    layout.SetChildAlignment(engine::TextAnchor::MiddleCenter);
    return g;
  };
  dialog.firstEnterPanelGridPack = &grid("GridPack", {kPackPanelSize.x, kPackPanelSize.y});
  dialog.firstEnterPanelGridCoin = &grid("GridCoin", {kCoinPanelSize.x, kPackPanelSize.y});
  dialog.firstEnterPanel = &first.gameObject();

  // The all-goods page: a horizontal list.
  engine::RectTransform& all = page("AllGoodsPanel");
  // The group lets the opening animation fade the page as a whole and keep its buttons off until
  // it ends.
  dialog._allGoodsCanvasGroup = &all.gameObject().AddComponent<engine::CanvasGroup>();
  engine::RectTransform& viewport = MakeRect("Viewport", all);
  Stretch(viewport);
  // The image is fully clear, but it gives drags something to hit in the gaps between the panels.
  viewport.gameObject().AddComponent<engine::Image>().SetColor(engine::Color::clear());
  engine::RectTransform& content = MakeRect("Content", viewport);
  // Anchor and pivot lie at the left middle, so when Show sets the width the content grows to the
  // right and its start stays in place.
  content.SetAnchors({0, 0.5f}, {0, 0.5f});
  content.SetPivot({0, 0.5f});
  auto& list = content.gameObject().AddComponent<engine::HorizontalLayoutGroup>();
  list.SetSpacing(kEntrySpacing);
  list.SetChildAlignment(engine::TextAnchor::MiddleLeft);
  list.SetChildControlWidth(false);
  list.SetChildControlHeight(false);
  list.SetChildForceExpandWidth(false);
  list.SetChildForceExpandHeight(false);
  auto& scroll = all.gameObject().AddComponent<engine::ScrollRect>();
  scroll.SetVertical(false);
  scroll.SetMovementType(engine::ScrollRect::MovementType::Clamped);
  scroll.SetViewport(&viewport);
  scroll.SetContent(&content);
  dialog._allGoodsScrollRect = &scroll;
  dialog.allGoodsPanelGrid = &content;
  dialog.allGoodsPanel = &all.gameObject();
  all.gameObject().SetActive(false);

  // The loading overlay over the panel.
  engine::RectTransform& loading = MakeRect("Loading", look.panel());
  Stretch(loading);
  loading.gameObject().AddComponent<engine::Image>().SetColor(DialogLook::kDim);
  engine::Text& wait = AddLabel(loading, "Text", 44, DialogLook::kTitleText);
  Stretch(*wait.rectTransform());
  SetShaped(wait, "در حال خرید...");
  // ActiveLoading shows it when a buy button is tapped; HideLoading takes it down on an outcome,
  // on reopening, or when no facade exists.
  loading.gameObject().SetActive(false);
  dialog.Loading = &loading.gameObject();

  const engine::Handle<ShopDlg> handle(dialog);
  engine::Button& allGoods = look.AddButton("همه‌ی کالاها", ButtonStyle::Secondary);
  // The object names differ from the visible texts: PackageBtn opens the all-goods page, CoinBtn
  // returns to the first page.
  allGoods.gameObject().SetName("PackageBtn");
  allGoods.onClick.AddListener([handle] {
    if (handle) handle->PackageBtnClicked();
  });
  engine::Button& offers = look.AddButton("پیشنهادها", ButtonStyle::Primary);
  offers.gameObject().SetName("CoinBtn");
  offers.onClick.AddListener([handle] {
    if (handle) handle->CoinBtnClicked();
  });
  look.AddCloseButton().onClick.AddListener([handle] {
    if (handle) handle->Close();
  });
  return look.root();
}

void ShopDlg::Awake() {
  BaseDialog::Awake();
  // ShopSonPanel::BuyBtnClicked reaches the dialog through Instance(), so the claim must be made
  // before a panel can be tapped.
  ClaimInstance();
}

void ShopDlg::Start() { BaseDialog::Start(); }

void ShopDlg::OnEnable() {
  BaseDialog::OnEnable();
  // Listening lasts only while the dialog is enabled, so a purchase that ends with the shop closed
  // does not run these handlers.
  MessageDispatcher& bus = MessageDispatcher::Instance();
  bus.RegisterMessageHandler(MessageDispatcherType::ProcessPurchaseFail, MessageHandler(this, &ShopDlg::ProcessPurchaseFail));
  bus.RegisterMessageHandler(MessageDispatcherType::ProcessPurchaseSuccess,
                             MessageHandler(this, &ShopDlg::ProcessPurchaseSuccess));
}

void ShopDlg::OnDisable() {
  // Names the same object and method pairs as OnEnable. A handler added there needs its
  // counterpart here, or the bus would keep calling into a disabled dialog.
  MessageDispatcher& bus = MessageDispatcher::Instance();
  bus.UnRegisterMessageHandler(MessageDispatcherType::ProcessPurchaseFail, MessageHandler(this, &ShopDlg::ProcessPurchaseFail));
  bus.UnRegisterMessageHandler(MessageDispatcherType::ProcessPurchaseSuccess,
                               MessageHandler(this, &ShopDlg::ProcessPurchaseSuccess));
  BaseDialog::OnDisable();
}

void ShopDlg::Show(const std::any& obj) {
  From.clear();
  BaseDialog::Show(obj);
  // The pointer form of any_cast gives null instead of throwing, so an opening without a
  // std::string leaves From empty. A string literal stored as const char* does not match either.
  if (const auto* from = std::any_cast<std::string>(&obj)) From = *from;
  AnalyticsEvents::SendEvent(AnalyticsEvents::ShopOpenedSuccessfully, {{"from", From}});
  HideLoading();
  if (firstEnterPanel) firstEnterPanel->SetActive(true);
  if (allGoodsPanel) allGoodsPanel->SetActive(false);
  // coinSon holds the first page's copies, packs as well as coins, and packageSon the entries of
  // the all-goods page. Coin panels inside a column are in neither list and go with their column.
  for (auto& son : coinSon) {
    if (son) engine::Object::Destroy(son.get());
  }
  for (auto& son : packageSon) {
    if (son) engine::Object::Destroy(son.get());
  }
  coinSon.clear();
  packageSon.clear();
  _allShopPanels.clear();
  // Resets the column state, so the first coin row opens a new column instead of joining one that
  // was just destroyed.
  num = 0;
  sonGrid = {};
  // Two passes put all packs before all coin items, and each pass keeps the list's RichMoney
  // order. A row whose IsPack is neither 1 nor 0 appears on no page.
  for (const ShopConfigData& row : ShopConfig::ShopConfigList) {
    if (row.IsPack == 1) AddPack(row);
  }
  for (const ShopConfigData& row : ShopConfig::ShopConfigList) {
    if (row.IsPack == 0) AddCoin(row);
  }
  if (allGoodsPanelGrid) {
    const float height = firstEnterPanelGridPack ? firstEnterPanelGridPack->sizeDelta().y : kPackPanelSize.y;
    // Must follow both passes, because it counts the finished entries, and a column of two coins
    // counts once. Three packs and five coin rows make 3 + 3 = 6 entries, so the width is six
    // times a coin panel plus spacing.
    allGoodsPanelGrid->SetSizeDelta({(kCoinPanelSize.x + kEntrySpacing) * static_cast<float>(packageSon.size()), height});
  }
  if (_moreOptionSon) {
    _moreOptionSon->SetActive(true);
    // The new panels were added behind it, so it is moved back to the end of the row.
    _moreOptionSon->transform().SetAsLastSibling();
  }
  StartCoroutine(MarkLuckyDraw());
}

ShopSonPanel* ShopDlg::MakePanel(std::string_view source, engine::Transform& parent, const ShopConfigData& row) {
  engine::GameObject* made = engine::Prefabs::Instantiate(source, &parent);
  ShopSonPanel* panel = made != nullptr ? made->GetComponent<ShopSonPanel>() : nullptr;
  // Covers both a template that could not be made and one without a ShopSonPanel. Callers get null
  // and skip the entry.
  if (panel == nullptr) {
    DebugUtils::LogError(DebugType::UI, "ShopDlg: no panel template " + std::string(source));
    return nullptr;
  }
  panel->Enter(row);
  // Every panel is listed here, on both pages and inside columns, so that MarkLuckyDraw reaches
  // them all. Ownership for the next clean-up is separate: the callers fill packageSon and
  // coinSon.
  _allShopPanels.emplace_back(panel);
  return panel;
}

void ShopDlg::AddPack(const ShopConfigData& row) {
  if (!allGoodsPanelGrid) return;
  if (ShopSonPanel* panel = MakePanel(shopSonPanelPack, *allGoodsPanelGrid, row)) packageSon.emplace_back(&panel->gameObject());
  // The first page gets a second panel of its own for the same row, not the one from the all-goods
  // page. It goes into coinSon although it is a pack.
  if (row.FirstEnterShow == 1 && firstEnterPanelGridPack) {
    if (ShopSonPanel* copy = MakePanel(shopSonPanelPack, *firstEnterPanelGridPack, row)) coinSon.emplace_back(&copy->gameObject());
  }
}

void ShopDlg::AddCoin(const ShopConfigData& row) {
  if (!allGoodsPanelGrid) return;
  // num is 1 while the newest column has room for one more panel. Five coin rows give columns of
  // 2, 2 and 1: each odd row opens a column, each even row fills it and sets num back to 0.
  if (num == 1 && sonGrid) {
    MakePanel(shopSonPanelCoin, sonGrid->transform(), row);
    num = 0;
  } else if (engine::GameObject* column = engine::Prefabs::Instantiate(CoinsGrid, allGoodsPanelGrid.get())) {
    column->SetActive(true);
    sonGrid = column;
    MakePanel(shopSonPanelCoin, column->transform(), row);
    num = 1;
    // The column is listed, not its panels; destroying it removes both coins, and the width in
    // Show counts it as one entry.
    packageSon.emplace_back(column);
  }
  if (row.FirstEnterShow == 1 && firstEnterPanelGridCoin) {
    if (ShopSonPanel* copy = MakePanel(shopSonPanelCoin, *firstEnterPanelGridCoin, row)) coinSon.emplace_back(&copy->gameObject());
  }
}

engine::Routine ShopDlg::MarkLuckyDraw() {
  std::shared_future<LuckyDrawAnswer> pending =
      LuckyDrawSource ? LuckyDrawSource() : NakamaLuckyDrawHandler::GetLastActiveLuckyDrawAsync(false);
  AsyncTask::Outcome<LuckyDrawAnswer> loaded;
  co_await AsyncTask::Await(pending, loaded);
  // A failed or cancelled request, or one without a value, counts as no draw, so the shop stays
  // usable and just shows no tickets.
  const LuckyDrawAnswer answer = loaded.state == AsyncTask::Outcome<LuckyDrawAnswer>::State::Completed && loaded.value ? *loaded.value : nullptr;
  std::vector<NakamaRPCUtility::LuckyDrawSpecialProduct> special;
  // The list stays empty unless the draw is running now, and an empty list makes ApplyLuckyDraw
  // hide the ticket on each panel.
  if (NakamaLuckyDrawHandler::IsCastleDrawRunning(answer, engine::WallClock::UnixSeconds())) special = answer->SpecialProducts;
  const engine::Handle<ShopDlg> self(this);
  // The dialog may be gone when the posted call runs, so it holds a handle and its own copy of the
  // list. The panels are read at that moment, so it marks those of the latest opening.
  MainThreadDispatcher::Post([self, special] {
    if (!self) return;
    for (const auto& panel : self->_allShopPanels) {
      if (panel) panel->ApplyLuckyDraw(special);
    }
  });
}

void ShopDlg::Purchase(int32_t purchasingID, const std::string& name) {
  currentBuyName = name;
  // The globals are set before BuyProduct, so code that runs during the call already sees this
  // purchase, marked as neither sale nor bank.
  GlobalVariables::PurchasingID = purchasingID;
  GlobalVariables::Purchasing = true;
  GlobalVariables::isSale = false;
  GlobalVariables::isBank = false;
  if (Purchaser* purchaser = Purchaser::Instance()) {
    purchaser->BuyProduct(purchasingID);
  } else {
    DebugUtils::LogError(DebugType::SDK, "ShopDlg: no purchase facade");
    // With no facade no outcome message will follow, so the overlay must be taken down here.
    HideLoading();
  }
}

void ShopDlg::ActiveLoading() {
  if (Loading) Loading->SetActive(true);
}

void ShopDlg::HideLoading() {
  if (Loading) Loading->SetActive(false);
}

void ShopDlg::Close() {
  if (DialogOpener* dialogs = DialogOpener::Instance()) dialogs->CloseDialog(DialogType::ShopDlg, true, true);
}

void ShopDlg::ProcessPurchaseSuccess(MessageDispatcherType, const BusMessage& arg) {
  HideLoading();
  currentBuyName.clear();
  // The castle's display is refreshed only while its scene is the active one.
  if (engine::SceneManager::GetActiveScene().name() == "CastleScene") {
    if (CastleScreen* castle = CastleScreen::Instance()) castle->CustomRefreshUI();
  }
  DialogOpener* dialogs = DialogOpener::Instance();
  if (dialogs == nullptr) return;
  // The shop closes before the result dialog opens; without a dialog opener neither step happens.
  dialogs->CloseDialog(DialogType::ShopDlg, false, false);
  // The message need not carry a product ID; without a string the dialog gets an empty value.
  const auto* productId = std::get_if<std::string>(&arg);
  dialogs->ShowDialog(DialogType::PurchaseSuccessDlg, productId ? std::any(*productId) : std::any(), DialogType::None);
}

void ShopDlg::ProcessPurchaseFail(MessageDispatcherType, const BusMessage& arg) {
  HideLoading();
  currentBuyName.clear();
  DialogOpener* dialogs = DialogOpener::Instance();
  if (dialogs == nullptr) return;
  const auto* productId = std::get_if<std::string>(&arg);
  // The same dialog type as after a success, but the shop is not closed, so the player can try
  // again from it.
  dialogs->ShowDialog(DialogType::PurchaseSuccessDlg, productId ? std::any(*productId) : std::any(), DialogType::None);
}

void ShopDlg::ShowAllGoodsPage() {
  if (!allGoodsPanel) return;
  // Without a canvas group there is nothing to fade, so the page simply appears.
  if (!_allGoodsCanvasGroup) {
    allGoodsPanel->SetActive(true);
    return;
  }
  engine::Transform& page = allGoodsPanel->transform();
  // Ends an animation still running from an earlier tap; otherwise two tweens would pull at the
  // same scale and alpha.
  tween::TweenManager::KillTarget(&page);
  tween::TweenManager::KillTarget(_allGoodsCanvasGroup.get());
  // The start state is set while the page is still inactive, so it never flashes up at full size
  // and opacity.
  _allGoodsCanvasGroup->SetAlpha(0);
  _allGoodsCanvasGroup->SetInteractable(false);
  _allGoodsCanvasGroup->SetBlocksRaycasts(false);
  page.SetLocalScale({0.92f, 0.92f, 1.0f});
  allGoodsPanel->SetActive(true);
  tween::DOFade(*_allGoodsCanvasGroup, 1.0f, _allGoodsFadeDuration)->SetEase(tween::Ease::OutCubic);
  // Fade and scale take the same time. OutBack grows slightly past 1 before it settles, and taps
  // are accepted only when it has finished, so a moving button cannot be hit.
  tween::DOScale(page, 1.0f, _allGoodsFadeDuration)
      ->SetEase(tween::Ease::OutBack)
      .OnComplete([group = _allGoodsCanvasGroup] {
        // The captured handle is checked because the dialog may have been destroyed before the
        // animation ends.
        if (!group) return;
        group->SetInteractable(true);
        group->SetBlocksRaycasts(true);
      });
}

void ShopDlg::ScrollToStart() {
  if (!_allGoodsScrollRect || !allGoodsPanelGrid) return;
  // The normalised position depends on the content's real width, so the layout is brought up to
  // date before it is set.
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*allGoodsPanelGrid);
  engine::Canvas::ForceUpdateCanvases();
  // Stops leftover scrolling speed, which would carry the list away from the start again. Position
  // 0 is the left end.
  _allGoodsScrollRect->StopMovement();
  _allGoodsScrollRect->SetHorizontalNormalizedPosition(0);
}

engine::Routine ShopDlg::ScrollToStartNextFrame() {
  // Repeats the scroll one frame later, in case the layout still changes in the frame in which the
  // page was switched on.
  co_await engine::NextFrame{};
  ScrollToStart();
}

void ShopDlg::PackageBtnClicked() {
  if (firstEnterPanel) firstEnterPanel->SetActive(false);
  // Must come before the loop and the scroll: ShopSonPanel::Show starts a badge only when the page
  // is active in the hierarchy.
  ShowAllGoodsPage();
  for (const auto& entry : packageSon) {
    if (!entry) continue;
    // An entry is either a pack panel itself or a coin column, so the panel is searched for in the
    // entry and its children.
    if (auto* panel = entry->GetComponentInChildren<ShopSonPanel>()) panel->Show();
  }
  ScrollToStart();
  StartCoroutine(ScrollToStartNextFrame());
}

void ShopDlg::CoinBtnClicked() {
  if (_allGoodsCanvasGroup && allGoodsPanel) {
    // Stops an opening animation that is still running; its completion step would otherwise switch
    // input on again for a page being hidden.
    tween::TweenManager::KillTarget(_allGoodsCanvasGroup.get());
    tween::TweenManager::KillTarget(&allGoodsPanel->transform());
    _allGoodsCanvasGroup->SetAlpha(0);
    _allGoodsCanvasGroup->SetInteractable(false);
    _allGoodsCanvasGroup->SetBlocksRaycasts(false);
  }
  if (allGoodsPanel) allGoodsPanel->SetActive(false);
  // The first page keeps its panels while hidden, so nothing is rebuilt on the way back.
  if (firstEnterPanel) firstEnterPanel->SetActive(true);
  if (_moreOptionSon) {
    _moreOptionSon->SetActive(true);
    _moreOptionSon->transform().SetAsLastSibling();
  }
}

}  // namespace game
