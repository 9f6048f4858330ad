// The Myket store back-end: drives the store's billing client. It starts the client with the
// game's public key, queries the game's products and the purchases the player owns once billing
// is supported, starts purchase flows with the player's user name as payload, and hands every
// purchase the store reports as made to ProceedPurchase, where validation and delivery take
// over. It never consumes a purchase.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "billing/BillingClient.h"
#include "store/AbstractStore.h"

namespace game {

class MyketStore : public AbstractStore {
 public:
  // The setting holding the store's public key (base64 of its DER public-key structure).
  static constexpr const char* kPublicKeySetting = "store.myketPublicKey";

  // Myket (5); launches the billing client and lists the products to query once billing is
  // supported: the shop and sale entries, then the piggy bank.
  void Initialize(const std::vector<std::optional<IAPItem>>& iapItems) override;
  // Refused through onFail when not initialised, without a product or without a user name;
  // otherwise the store's purchase sheet, its outcome arriving as a billing event.
  void MakePurchase(const std::string& productId, std::function<void()> onSuccess,
                    std::function<void()> onFail) override;
  // The store reported the product.
  bool IsAvailableProduct(const std::string& productId) override { return ProductInfoMap.count(productId) > 0; }
  // "myket://comment?id=" followed by the package name.
  void OpenStoreRate() override;
  // "myket://download/" followed by the package name.
  void OpenStorePage() override;

  const std::vector<std::string>& Skus() const { return _skus; }

  // The billing client's results.
  void BillingSupportedEvent();
  void BillingNotSupportedEvent(const std::string& error);
  void QueryInventorySucceededEvent(const std::vector<billing::PurchaseRecord>& purchases,
                                    const std::vector<billing::ProductRecord>& products);
  void QueryInventoryFailedEvent(const std::string& error);
  void QuerySkuDetailsSucceededEvent(const std::vector<billing::ProductRecord>& products);
  void QuerySkuDetailsFailedEvent(const std::string& error);
  void QueryPurchasesSucceededEvent(const std::vector<billing::PurchaseRecord>& purchases);
  void QueryPurchasesFailedEvent(const std::string& error);
  void PurchaseSucceededEvent(const billing::PurchaseRecord& purchase);
  void PurchaseFailedEvent(const std::string& error);
  void ConsumePurchaseSucceededEvent(const billing::PurchaseRecord& purchase);
  void ConsumePurchaseFailedEvent(const std::string& error);

  static void LogConnectionSuccess();
  static void LogConnectionFailed(const std::string& reason, const std::string& details = "");
  static void LogPurchaseFailed(const std::string& productId, const std::string& reason);
  static void LogPurchaseSuccess(const std::string& productId, const std::string& purchaseType);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // The account's user name on the game server; empty while not signed in.
  static std::string UserName();
  void AddProducts(const std::vector<billing::ProductRecord>& products);

  std::vector<std::string> _skus;
  std::function<void()> _onPurchaseFailed;
  std::string _currentPurchaseProductId;
  bool _notSupportedTold = false;
  // Billing-client subscriptions while enabled.
  std::vector<std::function<void()>> _unsubscribe;
};

}  // namespace game
