// The store's billing client, as a local stand-in: it speaks to the store stand-in
// (gildmere-store) at the setting "billing.storeUrl" instead of a store app on the device. Every
// result comes as one of the events below, on the main thread (through the engine's main-thread
// queue). With no store address it answers "billing not supported" and sells nothing.
//
//   billing::BillingClient::Events().billingSupported.Add([] { ... });
//   billing::BillingClient::Init(publicKey);
//   billing::BillingClient::QueryInventory({"com.example.coin_1"});
//   billing::BillingClient::Purchase("com.example.coin_1", "payload");
//
// The owned purchases are those of the device's store account, the setting "billing.account".
// What the store's purchase sheet answers is the setting "billing.purchaseAnswer": "approve"
// (the default), "cancel" or "fail". Log lines name products, never purchase tokens.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace billing {

// What the store says about a product.
struct ProductRecord {
  std::string productId;
  std::string title;
  // Ready to show, in the store's own format.
  std::string price;
};

// A purchase the store holds for the account.
struct PurchaseRecord {
  std::string productId;
  std::string purchaseToken;
  // 0 purchased; other values are not (yet) purchases.
  int purchaseState = 0;
  std::string developerPayload;
};

// Handlers of one result; a token for Remove. Main thread only.
template <class... Args>
class BillingEvent {
 public:
  int Add(std::function<void(Args...)> handler) {
    handlers_.emplace(++last_, std::move(handler));
    return last_;
  }
  void Remove(int token) { handlers_.erase(token); }
  void Raise(Args... args) {
    // A handler may remove itself or another one.
    auto copy = handlers_;
    for (auto& [token, handler] : copy) {
      if (handlers_.count(token) > 0) handler(args...);
    }
  }
  void Clear() { handlers_.clear(); }
  std::size_t Count() const { return handlers_.size(); }

 private:
  std::map<int, std::function<void(Args...)>> handlers_;
  int last_ = 0;
};

struct BillingEvents {
  BillingEvent<> billingSupported;
  BillingEvent<const std::string&> billingNotSupported;
  BillingEvent<const std::vector<PurchaseRecord>&, const std::vector<ProductRecord>&> queryInventorySucceeded;
  BillingEvent<const std::string&> queryInventoryFailed;
  BillingEvent<const std::vector<ProductRecord>&> querySkuDetailsSucceeded;
  BillingEvent<const std::string&> querySkuDetailsFailed;
  BillingEvent<const std::vector<PurchaseRecord>&> queryPurchasesSucceeded;
  BillingEvent<const std::string&> queryPurchasesFailed;
  BillingEvent<const PurchaseRecord&> purchaseSucceeded;
  BillingEvent<const std::string&> purchaseFailed;
  BillingEvent<const PurchaseRecord&> consumePurchaseSucceeded;
  BillingEvent<const std::string&> consumePurchaseFailed;
};

class BillingClient {
 public:
  static constexpr const char* kStoreUrlSetting = "billing.storeUrl";
  static constexpr const char* kAccountSetting = "billing.account";
  static constexpr const char* kPurchaseAnswerSetting = "billing.purchaseAnswer";
  static constexpr const char* kNotSupported = "billing not supported";

  static BillingEvents& Events();

  // Connects to the store: billing supported, or not supported with the reason. An empty key
  // is not supported.
  static void Init(const std::string& publicKey);
  // The account's owned purchases and the store's records of the listed products.
  static void QueryInventory(const std::vector<std::string>& productIds);
  // The store's purchase sheet for one product; purchase made, or failed with the reason.
  static void Purchase(const std::string& productId, const std::string& developerPayload);

  // Tests: how many Init, QueryInventory and Purchase calls were made.
  static int InitCalls();
  static int InventoryQueries();
  static int PurchaseCalls();
  // Forgets handlers, counts and running requests (engine reset).
  static void Reset();
};

}  // namespace billing
