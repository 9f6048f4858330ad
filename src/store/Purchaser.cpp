// The purchase facade: the product list, the store start-up, the purchases and their ends.
#include "store/Purchaser.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include "analytics/AnalyticsEvents.h"
#include "core/app/GlobalVariables.h"
#include "core/config/GeneralConfig.h"
#include "core/events/MessageDispatcher.h"
#include "core/hooks/DialogOpener.h"
#include "core/log/DebugUtils.h"
#include "core/record/UserDataManager.h"
#include "core/text/LanguageConfig.h"
#include "engine/loop/Waits.h"
#include "engine/objects/SceneManager.h"
#include "engine/system/Application.h"
#include "engine/system/Debug.h"
#include "store/ShopConfig.h"
#include "store/StorePages.h"

namespace game {

namespace {

// The common start of the product ids; the marker and number that MakeProducts appends are what
// GetImageNameByProductId later takes apart.
std::string Prefix() { return std::string(GeneralConfig::ShopPackageName); }

const char* StoreTypeName(game::StoreType type) {
  switch (type) {
    case game::StoreType::SandBox: return "SandBox";
    case game::StoreType::CafeBazaar: return "CafeBazaar";
    case game::StoreType::Myket: return "Myket";
  }
  // Reached only by a value outside the three cases; with no default label, compilers can warn
  // when a new store type is left out of the switch.
  return "Unknown";
}

// Tells only that the device has some network, so a purchase can still fail to reach the store
// after this check passes.
bool Online() {
  return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

std::string NetworkUnavailable() { return LanguageConfig::GetString("Network_Unavailable"); }

// Without a product the message goes out empty, which lets a receiver tell "no product known" from
// a named one.
void Send(MessageDispatcherType type, const std::optional<std::string>& productId) {
  MessageDispatcher::Instance().SendMessage(type, productId ? BusMessage(*productId) : BusMessage());
}

// The same dialog ends both outcomes. The callers set GlobalVariables::PurchaseSuccess first, so
// the flag already holds the outcome when the dialog opens.
void OpenResult(const std::optional<std::string>& productId) {
  if (DialogOpener* dialogs = DialogOpener::Instance()) {
    dialogs->ShowDialog(DialogType::PurchaseSuccessDlg, productId ? std::any(*productId) : std::any(), DialogType::None);
  }
}

// The text is taken by value because the routine goes on after the caller has returned; a
// reference could dangle during the one-second wait.
engine::Routine CrashReportSoon(std::string text) {
  co_await engine::WaitForSeconds{1.0f};
  DebugUtils::ProcessExceptionReportCustom(text);
}

// The ID after the last marker, when the text after it is a whole number.
std::optional<int32_t> IdAfter(const std::string& productId, const std::string& marker) {
  const std::size_t at = productId.rfind(marker);
  if (at == std::string::npos) return std::nullopt;
  // For "x.coin_3" and ".coin_" the marker is found at 1, so the number starts at 1 + 6 = 7 and
  // gives 3.
  const char* begin = productId.data() + at + marker.size();
  const char* end = productId.data() + productId.size();
  int32_t id = 0;
  const auto [ptr, ec] = std::from_chars(begin, end, id);
  // The whole rest must be digits of one number: ".coin_3a", ".coin_" with nothing after it, and a
  // number too large for int32_t all give none.
  if (ec != std::errc() || ptr != end || begin == end) return std::nullopt;
  return id;
}

}  // namespace

void Purchaser::Awake() {
  ClaimInstance();
  // The general dialogs reach the store through this.
  StoreFront::SetProvider([]() -> StoreFront* { return Purchaser::Instance(); });
}

void Purchaser::Start() {
  // The order counts: the store is started with iapItems, so they are built first, and the two
  // subscriptions come before the start so that a purchase already owned and delivered early finds
  // its listener.
  BuildProducts();
  successToken_ = AbstractStore::OnPurchaseSuccess.Add(
      [this](const PurchaseSuccessContent& c) { OnReceivedPurchaseSuccessNotification(c); });
  failureToken_ = AbstractStore::OnPurchaseFailure.Add(
      [this](const PurchaseFailureContent& c) { OnReceivedPurchaseFailureNotification(c); });
  if (!GetStore) InitializePurchasing();
}

// The events are static and outlive this component, while their handlers capture this; left
// subscribed, they would be called on a destroyed object.
void Purchaser::OnDestroy() {
  AbstractStore::OnPurchaseSuccess.Remove(successToken_);
  AbstractStore::OnPurchaseFailure.Remove(failureToken_);
}

int32_t Purchaser::RoundedPrice(const std::string& costMoney) {
  float value = 0;
  const char* end = costMoney.data() + costMoney.size();
  const auto [ptr, ec] = std::from_chars(costMoney.data(), end, value);
  // The whole text must be one finite number, otherwise the price is 0: "4.99" gives 5 and "2.5"
  // gives 2, but "5 USD" gives 0.
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return 0;
  // The default rounding mode takes halves to the even neighbour.
  return static_cast<int32_t>(std::nearbyint(value));
}

void Purchaser::BuildProducts() {
  // The tables are loaded first because MakeProducts sizes and fills the list from their counts.
  ShopConfig::Load();
  MakeProducts();
}

void Purchaser::MakeProducts() {
  const int32_t n = ShopConfig::GetShopItemCount();
  const int32_t m = ShopConfig::GetSaleItemCount();
  // Index 0 stays empty so that places match the 1-based rows: with n = 6 and m = 3 there are 10
  // places, shop rows at 1 to 6 and sale rows at 7 to 9. Assigning also empties old entries on a
  // rebuild.
  iapItems.assign(static_cast<std::size_t>(n + m + 1), std::nullopt);
  const auto make = [](const ShopConfigData& row, int32_t index, std::string productId) {
    IAPItem item;
    item.productID = std::move(productId);
    item.coinNum = row.GoldNum;
    item.price = RoundedPrice(row.CostMoney);
    item.tag = index;
    item.name = row.Name;
    return item;
  };
  // A row the tables lack leaves its place empty (the load has said so).
  for (int32_t i = 1; i <= n; ++i) {
    if (!ShopConfig::HasShopRow(i)) continue;
    const ShopConfigData row = ShopConfig::GetshopData(i);
    // The place comes from the row's position, the product id from its ID field, so the two
    // numbers need not agree. IsPack picks the marker.
    iapItems[static_cast<std::size_t>(i)] =
        make(row, i, Prefix() + (row.IsPack == 0 ? ".coin_" : ".pack_") + std::to_string(row.ID));
  }
  for (int32_t j = 1; j <= m; ++j) {
    if (!ShopConfig::HasSaleRow(j)) continue;
    const ShopConfigData row = ShopConfig::GetSaleData(j);
    // The tag is the place in the joint list, not the sale row: with 6 shop rows, sale row 2 gets
    // tag 8.
    IAPItem item = make(row, n + j, Prefix() + ".sale_" + std::to_string(row.ID));
    item.richProductID = Prefix() + ".sale_" + std::to_string(row.RichMoney);
    iapItems[static_cast<std::size_t>(n + j)] = std::move(item);
  }
}

bool Purchaser::OpenStoreRate() {
  // Needs only the store object, not an initialised store, so the page can open before billing is
  // up; false tells the caller that nothing was opened.
  AbstractStore* store = GetStore.get();
  if (store == nullptr) return false;
  store->OpenStoreRate();
  return true;
}

void Purchaser::OpenGamePage() { StorePages::OpenGamePage(); }

void Purchaser::InitializePurchasing() {
  // Makes repeated calls harmless once the store is up, so a caller may keep retrying.
  if (IsInitialized()) {
    DebugUtils::Log(DebugType::SDK, "Purchaser already initialized");
    return;
  }
  if (!Online()) {
    engine::Debug::LogWarning("Purchaser: No internet connection for IAP initialization");
    AnalyticsEvents::SendEvent("iap_init_failed", {{"reason", "no_internet"}});
    // No store has been created by this call, so a later one starts from the same point.
    return;
  }
  try {
    AnalyticsEvents::SendEvent("iap_init_started");
    // A store made by an earlier attempt is kept and only initialised again; a second component
    // would subscribe to the billing events a second time.
    if (!GetStore) GetStore = engine::Handle<AbstractStore>(_storeFactory.MakeStore(gameObject()));
    if (AbstractStore* store = GetStore.get()) {
      store->Initialize(iapItems);
    } else {
      engine::Debug::LogError("Purchaser: Failed to create store instance");
      AnalyticsEvents::SendEvent("iap_init_failed", {{"reason", "store_creation_failed"}});
    }
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("Purchaser: Failed to initialize purchasing: ") + e.what());
    AnalyticsEvents::SendEvent("iap_init_failed", {{"reason", "exception"}, {"error", e.what()}});
  }
  // Comes after Initialize because that sets StoreType. It also runs after a caught exception, as
  // long as a store exists.
  if (_versionText && GetStore) {
    _versionText->SetText(std::string(StoreTypeName(GetStore->StoreType)) + " : " + engine::Application::version());
  }
}

const IAPItem* Purchaser::ProductAt(int32_t index) const {
  // Out of range and an empty place both give null. The pointer leads into iapItems, so it must
  // not be kept across a rebuild of the list.
  if (index < 0 || index >= static_cast<int32_t>(iapItems.size())) return nullptr;
  const auto& entry = iapItems[static_cast<std::size_t>(index)];
  return entry ? &*entry : nullptr;
}

void Purchaser::BuyProduct(int32_t index) {
  const IAPItem* item = ProductAt(index);
  if (item == nullptr || item->productID.empty()) {
    engine::Debug::LogError("Purchaser: no product at index " + std::to_string(index));
    AnalyticsEvents::SendEvent("iap_failed", {{"reason", "product_not_available"}});
    // The refusal ends like a failed purchase, so the player gets the result dialog; the record's
    // productData is not touched on this path.
    ProcessPurchaseFail();
    return;
  }
  BuyProductID(item->productID);
}

void Purchaser::BuyProductID(const std::string& productId) {
  AnalyticsEvents::SendPrefixedEvent(AnalyticsEvents::IapShopItemIdPrefix, productId);
  UserData& record = UserDataManager::Instance().userData();
  // The row is chosen by the global flags, not by productId, so the caller must set isBank, isSale
  // and PurchasingID to match it beforehand. isBank wins when both flags are set.
  if (GlobalVariables::isBank) {
    ShopConfigData bank;
    bank.CostMoney = "6";
    // The bank has no table row here: its gold is the count saved at this moment.
    bank.GoldNum = UserDataManager::Instance().GetBankNum();
    record.productData = bank;
  } else if (GlobalVariables::isSale) {
    record.productData = ShopConfig::GetSaleData(GlobalVariables::PurchasingID);
  } else {
    record.productData = ShopConfig::GetshopData(GlobalVariables::PurchasingID);
  }
  const auto refuse = [this](const char* reason) {
    AnalyticsEvents::SendEvent("iap_failed", {{"reason", reason}});
    ProcessPurchaseFail();
  };
  if (!Online()) return refuse("no_network");
  // Has to come before the next check, which goes through GetStore.
  if (!IsInitialized()) return refuse("store_not_initialized");
  if (!GetStore->IsAvailableProduct(productId)) return refuse("product_not_available");
  // The store's purchase sheet is an outside activity: its pause schedules no reminders.
  GlobalVariables::ResumeFromDesktop = false;
  // Raised before MakePurchase because the store may refuse within the call and run
  // ProcessPurchaseFail, which lowers it; raised afterwards, it would stay up.
  GlobalVariables::Purchasing = true;
  AnalyticsEvents::SendEvent("iap_purchase_started", {{"ProductID", productId}});
  GetStore->MakePurchase(
      productId, [productId] { engine::Debug::Log("Purchaser: purchase flow started for " + productId); },
      [handle = engine::Handle<Purchaser>(this)] {
        if (Purchaser* self = handle.get()) self->ProcessPurchaseFail();
      });
}

void Purchaser::OnReceivedPurchaseSuccessNotification(const PurchaseSuccessContent& content) {
  ProcessPurchaseSuccess(content.ProductId);
}

void Purchaser::OnReceivedPurchaseFailureNotification(const PurchaseFailureContent& content) {
  // An empty id takes the overload without a product, so receivers get an empty message and not an
  // empty name.
  if (content.ProductId.empty()) {
    ProcessPurchaseFail();
  } else {
    ProcessPurchaseFail(content.ProductId);
  }
}

void Purchaser::ProcessPurchaseSuccess(const std::string& productId) {
  // Set before the message and the dialog, so whatever they trigger already sees the outcome.
  GlobalVariables::PurchaseSuccess = true;
  // A success that arrives while LogoScene is active is logged and reported, then handled like any
  // other: there is no early return.
  if (engine::SceneManager::GetActiveScene().name() == "LogoScene") {
    engine::Debug::LogError("PurchaseSuccessException");
    StartCoroutine(CrashReportSoon("Crash When Resume!"));
    AnalyticsEvents::SendShopEvent("iap_purchase_Success_exception", {{"PurchaseSuccessException", "Crash When Resume!"}});
  }
  Send(MessageDispatcherType::ProcessPurchaseSuccess, productId);
  // The result dialog must open after this, or it would be closed along with the rest.
  if (DialogOpener* dialogs = DialogOpener::Instance()) dialogs->CloseAllDialogs();
  OpenResult(productId);
  AnalyticsEvents::SendEvent("iap_success", {{"product_name", productId.empty() ? "unknown" : productId}});
}

// For failures with a known product. Unlike success, it leaves the open dialogs alone and puts the
// result on top of them.
void Purchaser::ProcessPurchaseFail(const std::string& productId) {
  GlobalVariables::PurchaseSuccess = false;
  GlobalVariables::Purchasing = false;
  Send(MessageDispatcherType::ProcessPurchaseFail, productId);
  OpenResult(productId);
}

// For refusals and failed store flows, where the end is told without a product.
void Purchaser::ProcessPurchaseFail() {
  GlobalVariables::PurchaseSuccess = false;
  GlobalVariables::Purchasing = false;
  Send(MessageDispatcherType::ProcessPurchaseFail, std::nullopt);
  OpenResult(std::nullopt);
}

std::string Purchaser::GetProductPrice(int32_t index) {
  try {
    // Tested apart from the null case below, although ProductAt covers both, so that the log tells
    // a bad index from an empty place.
    if (index < 0 || index >= static_cast<int32_t>(iapItems.size())) {
      engine::Debug::LogError("Purchaser: Invalid product ID: " + std::to_string(index));
      return NetworkUnavailable();
    }
    const IAPItem* item = ProductAt(index);
    if (item == nullptr) {
      engine::Debug::LogError("Purchaser: Product is null for ID: " + std::to_string(index));
      return NetworkUnavailable();
    }
    if (item->productID.empty()) return NetworkUnavailable();
    if (!IsInitialized()) {
      engine::Debug::LogError("Purchaser: Store not initialized");
      return NetworkUnavailable();
    }
    const auto it = GetStore->ProductInfoMap.find(item->productID);
    if (it == GetStore->ProductInfoMap.end()) {
      engine::Debug::LogError("Purchaser: Product not found in price map: " + item->productID);
      return NetworkUnavailable();
    }
    // The store's own formatted text, not the rounded IAPItem price. The failing paths give the
    // network message instead, so a label has something to show.
    return it->second.Price;
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("Purchaser: Exception getting product price: ") + e.what());
    return NetworkUnavailable();
  }
}

// Looks in the store's map without going through iapItems, so it also finds products that are not
// in the list, such as the piggy bank.
std::string Purchaser::GetProductPrice(const std::string& productId) {
  try {
    if (productId.empty()) {
      engine::Debug::LogError("Purchaser: Product ID is null or empty");
      return NetworkUnavailable();
    }
    if (!IsInitialized()) {
      engine::Debug::LogError("Purchaser: Store not initialized for product: " + productId);
      return NetworkUnavailable();
    }
    const auto it = GetStore->ProductInfoMap.find(productId);
    if (it == GetStore->ProductInfoMap.end()) {
      engine::Debug::LogError("Purchaser: Product not available in store: " + productId);
      return NetworkUnavailable();
    }
    return it->second.Price;
  } catch (const std::exception& e) {
    engine::Debug::LogError("Purchaser: Exception getting product price for " + productId + ": " + e.what());
    return NetworkUnavailable();
  }
}

std::optional<IAPItem> Purchaser::GetIAPItem(int32_t index) const {
  const IAPItem* item = ProductAt(index);
  // Also none while the store is not initialised, even for a valid index. The caller gets a copy,
  // which a rebuild of the list does not affect.
  if (item == nullptr || !IsInitialized()) return std::nullopt;
  return *item;
}

std::optional<std::string> Purchaser::GetImageNameByProductId(const std::string& productId) {
  if (productId.empty()) {
    engine::Debug::LogError("GetImageNameByProductId: productId is null or empty");
    return std::nullopt;
  }
  // Bank products share one fixed image, so no number is read from the id.
  if (productId.find(".bank") != std::string::npos) return "mao";
  struct Kind {
    const char* marker;
    bool sale;
  };
  for (const Kind& kind : {Kind{".sale_", true}, Kind{".coin_", false}, Kind{".pack_", false}}) {
    if (productId.find(kind.marker) == std::string::npos) continue;
    // For an id ending in ".sale_3" this gives 3, and the image comes from GetSaleData(3); the
    // coin and pack markers both look in the shop table.
    const std::optional<int32_t> id = IdAfter(productId, kind.marker);
    if (!id) continue;
    const ShopConfigData row = kind.sale ? ShopConfig::GetSaleData(*id) : ShopConfig::GetshopData(*id);
    // A row without an image does not end the search: the remaining markers are tried, then the
    // warning is logged and none returned.
    if (!row.ImageName.empty()) return row.ImageName;
  }
  engine::Debug::LogWarning("GetImageNameByProductId: Unrecognized product ID format: " + productId);
  return std::nullopt;
}

}  // namespace game
