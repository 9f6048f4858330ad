/*
 * Runs Myket billing as a chain of events: the client's answers reach this code through the
 * subscriptions made in OnEnable, so those must be in place before Initialize starts the client.
 * Initialize only collects product ids; the query with them waits for the billing-supported event.
 * The reply to that query fills ProductInfoMap, which decides what can be bought, and passes owned
 * purchases on, while a fresh purchase enters ProceedPurchase from its own event. Failure events
 * carry just an error text, so the product id and failure callback of the latest MakePurchase are
 * kept to match them to a purchase.
 */
#include "store/MyketStore.h"

#include <exception>
#include <string>
#include <utility>

#include "analytics/AnalyticsEvents.h"
#include "core/config/GeneralConfig.h"
#include "engine/system/Application.h"
#include "engine/system/Debug.h"
#include "engine/system/Settings.h"
#include "nakama/Session.h"
#include "online/core/NakamaManager.h"
#include "store/ShopConfig.h"

namespace game {

namespace {

// Subscribes a member to one billing event and keeps the matching removal.
template <class Event, class Fn>
void Subscribe(std::vector<std::function<void()>>& unsubscribe, Event& event, Fn fn) {
  // The removal holds the event by reference, so the event must outlive the stored closure; the
  // token is a local and has to be copied.
  const int token = event.Add(fn);
  unsubscribe.push_back([&event, token] { event.Remove(token); });
}

// The piggy bank's product id: the shop package name followed by ".bank_6".
std::string Bank() { return std::string(GeneralConfig::ShopPackageName) + ".bank_6"; }

}  // namespace

void MyketStore::OnEnable() {
  // The handlers capture this, so the subscriptions must not outlive the component; OnDisable runs
  // the removals collected here.
  billing::BillingEvents& e = billing::BillingClient::Events();
  Subscribe(_unsubscribe, e.billingSupported, [this] { BillingSupportedEvent(); });
  Subscribe(_unsubscribe, e.billingNotSupported, [this](const std::string& t) { BillingNotSupportedEvent(t); });
  Subscribe(_unsubscribe, e.queryInventorySucceeded,
            [this](const std::vector<billing::PurchaseRecord>& p, const std::vector<billing::ProductRecord>& s) {
              QueryInventorySucceededEvent(p, s);
            });
  Subscribe(_unsubscribe, e.queryInventoryFailed, [this](const std::string& t) { QueryInventoryFailedEvent(t); });
  Subscribe(_unsubscribe, e.querySkuDetailsSucceeded,
            [this](const std::vector<billing::ProductRecord>& s) { QuerySkuDetailsSucceededEvent(s); });
  Subscribe(_unsubscribe, e.querySkuDetailsFailed, [this](const std::string& t) { QuerySkuDetailsFailedEvent(t); });
  Subscribe(_unsubscribe, e.queryPurchasesSucceeded,
            [this](const std::vector<billing::PurchaseRecord>& p) { QueryPurchasesSucceededEvent(p); });
  Subscribe(_unsubscribe, e.queryPurchasesFailed, [this](const std::string& t) { QueryPurchasesFailedEvent(t); });
  Subscribe(_unsubscribe, e.purchaseSucceeded, [this](const billing::PurchaseRecord& p) { PurchaseSucceededEvent(p); });
  Subscribe(_unsubscribe, e.purchaseFailed, [this](const std::string& t) { PurchaseFailedEvent(t); });
  Subscribe(_unsubscribe, e.consumePurchaseSucceeded,
            [this](const billing::PurchaseRecord& p) { ConsumePurchaseSucceededEvent(p); });
  Subscribe(_unsubscribe, e.consumePurchaseFailed, [this](const std::string& t) { ConsumePurchaseFailedEvent(t); });
}

void MyketStore::OnDisable() {
  for (auto& remove : _unsubscribe) remove();
  // Without the clear, a second enable and disable would run the old removals again with tokens
  // already given up.
  _unsubscribe.clear();
}

void MyketStore::Initialize(const std::vector<std::optional<IAPItem>>& iapItems) {
  // Set before the client starts, so the type is right even when the start throws.
  StoreType = game::StoreType::Myket;
  try {
    billing::BillingClient::Init(engine::Settings::Get(kPublicKeySetting).value_or(""));
    // Initialize can run again while billing is unsupported; appending to the old list would query
    // the same ids twice.
    _skus.clear();
    const auto size = static_cast<int32_t>(iapItems.size());
    // Null for an index outside the list, so the ShopConfig counts may exceed the list passed in.
    // A gap comes back as a pointer to an empty optional, which is why the loops test both.
    const auto entry = [&](int32_t i) -> const std::optional<IAPItem>* {
      return i >= 0 && i < size ? &iapItems[static_cast<std::size_t>(i)] : nullptr;
    };
    const int32_t shopCount = ShopConfig::GetShopItemCount();
    for (int32_t i = 1; i <= shopCount; ++i) {
      const auto* item = entry(i);
      if (item != nullptr && item->has_value() && !(*item)->productID.empty()) _skus.push_back((*item)->productID);
    }
    // Sale entries follow the shop entries: with 6 shop and 3 sale rows, j = 1 reads index 7 and j
    // = 3 reads index 9.
    for (int32_t j = 1; j <= ShopConfig::GetSaleItemCount(); ++j) {
      const auto* item = entry(shopCount + j);
      if (item == nullptr) continue;
      if (item->has_value() && !(*item)->productID.empty()) _skus.push_back((*item)->productID);
    }
    // The bank is not taken from iapItems, so it is asked for here; Purchaser refuses a product
    // the store has not reported.
    _skus.push_back(Bank());
  } catch (const std::exception& e) {
    // The exception stops here and _isIntialized is left as it was, so the facade can simply try
    // again later.
    engine::Debug::LogError(std::string("MyketStore initialization failed: ") + e.what());
    LogConnectionFailed("initialization_exception", e.what());
  }
}

void MyketStore::BillingSupportedEvent() {
  // Initialised means that billing works, not that products are known: a product counts as
  // available only once a reply has put it in ProductInfoMap.
  _isIntialized = true;
  LogConnectionSuccess();
  try {
    billing::BillingClient::QueryInventory(_skus);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("Failed to query inventory: ") + e.what());
    LogConnectionFailed("query_inventory_exception", e.what());
  }
}

void MyketStore::BillingNotSupportedEvent(const std::string& error) {
  _isIntialized = false;
  // The start-up retries every ten seconds while there is no store: warned once.
  const std::string line = "Myket billing not supported: " + error;
  // std::exchange returns the old flag while raising it, so the first call warns and later ones
  // take the plain log. The analytics event below still goes out each time.
  if (!std::exchange(_notSupportedTold, true)) {
    engine::Debug::LogWarning(line);
  } else {
    engine::Debug::Log(line);
  }
  LogConnectionFailed("billing_not_supported", error);
}

// try_emplace builds an entry only for a new id; ProductInfo has const members, so an existing
// entry could not be assigned over.
void MyketStore::AddProducts(const std::vector<billing::ProductRecord>& products) {
  // The first report of a product stays.
  for (const billing::ProductRecord& p : products) ProductInfoMap.try_emplace(p.productId, p.title, p.price);
}

void MyketStore::QueryInventorySucceededEvent(const std::vector<billing::PurchaseRecord>& purchases,
                                              const std::vector<billing::ProductRecord>& products) {
  engine::Debug::Log("##########   queryInventorySucceededEvent. total purchases: " + std::to_string(purchases.size()) +
                     ", total skus: " + std::to_string(products.size()));
  AddProducts(products);
  for (const billing::PurchaseRecord& p : purchases) {
    // Records in any state but 0 are passed over. A purchase whose delivery was cut off in an
    // earlier session gets another try here if the store still lists it as owned.
    if (p.purchaseState == 0) ProceedPurchase(p.productId, p.purchaseToken);
  }
}

void MyketStore::QueryInventoryFailedEvent(const std::string& error) {
  engine::Debug::LogWarning("Myket QueryInventory failed: " + error);
  // The store stays initialised after a failed query; products reported earlier remain available.
  LogConnectionFailed("query_inventory_failed", error);
}

void MyketStore::QuerySkuDetailsSucceededEvent(const std::vector<billing::ProductRecord>& products) {
  engine::Debug::Log("Myket QuerySkuDetails succeeded with " + std::to_string(products.size()) + " SKUs");
  AddProducts(products);
}

void MyketStore::QuerySkuDetailsFailedEvent(const std::string& error) {
  engine::Debug::LogWarning("Myket QuerySkuDetails failed: " + error);
  LogConnectionFailed("query_sku_details_failed", error);
}

// Only the count is logged: owned purchases enter delivery through the inventory reply, not
// through this one.
void MyketStore::QueryPurchasesSucceededEvent(const std::vector<billing::PurchaseRecord>& purchases) {
  engine::Debug::Log("Myket QueryPurchases succeeded with " + std::to_string(purchases.size()) + " purchases");
}

void MyketStore::QueryPurchasesFailedEvent(const std::string& error) {
  engine::Debug::LogWarning("Myket QueryPurchases failed: " + error);
}

void MyketStore::PurchaseSucceededEvent(const billing::PurchaseRecord& purchase) {
  engine::Debug::Log("Myket purchase succeeded: " + purchase.productId);
  ProceedPurchase(purchase.productId, purchase.purchaseToken);
  // ProceedPurchase only starts the validation, so this event says that the store reported the
  // purchase, not that the goods were delivered.
  LogPurchaseSuccess(purchase.productId, "consumable");
}

void MyketStore::PurchaseFailedEvent(const std::string& error) {
  engine::Debug::LogWarning("Myket purchase failed: " + error);
  LogPurchaseFailed(_currentPurchaseProductId, error);
  // The callback is empty until the first MakePurchase, and it stays stored after the call until
  // the next MakePurchase replaces it.
  if (_onPurchaseFailed) _onPurchaseFailed();
}

void MyketStore::ConsumePurchaseSucceededEvent(const billing::PurchaseRecord& purchase) {
  engine::Debug::Log("Myket consume purchase succeeded: " + purchase.productId);
}

void MyketStore::ConsumePurchaseFailedEvent(const std::string& error) {
  engine::Debug::LogWarning("Myket consume purchase failed: " + error);
  // Shares the event of a failed purchase; the "consume_failed: " prefix tells the two apart.
  LogPurchaseFailed(_currentPurchaseProductId, "consume_failed: " + error);
  if (_onPurchaseFailed) _onPurchaseFailed();
}

std::string MyketStore::UserName() {
  const NakamaManager* manager = NakamaManager::instance();
  // No manager, no connection or no session all give the empty name, which MakePurchase takes as a
  // refusal.
  if (manager == nullptr || !manager->IsOnline() || !manager->session) return "";
  return manager->session->Username();
}

void MyketStore::MakePurchase(const std::string& productId, std::function<void()>, std::function<void()> onFail) {
  // Stored before the checks and the store call, because a later failure event reaches the caller
  // only through these two members. The success callback is ignored: success is told by the base's
  // events.
  _onPurchaseFailed = onFail;
  _currentPurchaseProductId = productId;
  // Captures locals by reference, so it may run only before MakePurchase returns; later failures
  // use the stored copy.
  const auto fail = [&](const std::string& line, const std::string& reason) {
    engine::Debug::LogWarning(line);
    LogPurchaseFailed(productId, reason);
    if (onFail) onFail();
  };
  if (!_isIntialized) return fail("MyketStore not initialized", "store_not_initialized");
  if (productId.empty()) return fail("Product ID is null or empty", "invalid_product_id");
  try {
    const std::string userName = UserName();
    // Checked before the sheet opens, so no purchase starts without the account name that goes
    // with it.
    if (userName.empty()) return fail("userName is null or empty", "invalid_userName");
    billing::BillingClient::Purchase(productId, userName);
  } catch (const std::exception& e) {
    fail(std::string("Myket purchase failed with exception: ") + e.what(), std::string("exception: ") + e.what());
  }
}

void MyketStore::LogConnectionSuccess() { AnalyticsEvents::SendEvent("iap_myket_connection_success"); }

void MyketStore::LogConnectionFailed(const std::string& reason, const std::string& details) {
  AnalyticsEvents::Attributes a{{"reason", reason}};
  // The attribute is left out, not sent empty, when there are no details.
  if (!details.empty()) a["details"] = details;
  AnalyticsEvents::SendEvent("iap_myket_connection_failed", a);
}

void MyketStore::LogPurchaseFailed(const std::string& productId, const std::string& reason) {
  // The id is empty when a failure arrives before any MakePurchase, or when the caller passed
  // none; it is then reported as "unknown".
  AnalyticsEvents::SendEvent("iap_myket_purchase_failed",
                             {{"product_id", productId.empty() ? "unknown" : productId}, {"reason", reason}});
}

void MyketStore::LogPurchaseSuccess(const std::string& productId, const std::string& purchaseType) {
  AnalyticsEvents::SendEvent("iap_myket_purchase_success",
                             {{"product_id", productId.empty() ? "unknown" : productId}, {"purchase_type", purchaseType}});
}

void MyketStore::OpenStoreRate() {
  // A device with no handler for this URL scheme cannot open the page.
  engine::Application::OpenURL("myket://comment?id=" + std::string(GeneralConfig::PackageName));
}

void MyketStore::OpenStorePage() {
  engine::Application::OpenURL("myket://download/" + std::string(GeneralConfig::PackageName));
}

}  // namespace game
