// The base of the store back-ends and the spine of every purchase. A back-end hands each purchase
// the store reports as owned to ProceedPurchase; from there the base claims it (so no second road
// handles it at the same time), pushes the save, has the game server validate it and, when valid,
// delivers it: acknowledges it, pulls the server's copy of the player record (the server credited
// the goods there) and raises OnPurchaseSuccess; any failure raises OnPurchaseFailure. The client
// never credits goods itself. The server's purchase notifications reach the same delivery through
// the notification manager, which claims the purchase first.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/events/GameEvent.h"
#include "core/types/StoreType.h"
#include "engine/objects/Component.h"
#include "online/core/ServerTask.h"
#include "online/services/PurchaseContent.h"
#include "store/IAPItem.h"

namespace game {

class AbstractStore : public engine::Component {
 public:
  // What the store reports about a product; made once with both values.
  struct ProductInfo {
    ProductInfo(std::string name, std::string price) : Name(std::move(name)), Price(std::move(price)) {}
    const std::string Name;
    // The store's ready-formatted price.
    const std::string Price;
  };

  bool IsInitialized() const { return _isIntialized; }

  // Store product id -> what the store reports; filled by the back-end.
  std::map<std::string, ProductInfo> ProductInfoMap;
  // The back-end's kind, set by its Initialize.
  game::StoreType StoreType = game::StoreType::SandBox;

  // Starts the billing client with the facade's products (index 0 and gaps empty).
  virtual void Initialize(const std::vector<std::optional<IAPItem>>& iapItems) = 0;
  // The store's purchase flow for one product; the outcome comes through onFail and the events.
  virtual void MakePurchase(const std::string& productId, std::function<void()> onSuccess,
                            std::function<void()> onFail) = 0;
  virtual bool IsAvailableProduct(const std::string& productId) = 0;
  // The store's rating page of the game, through the device's URL handler.
  virtual void OpenStoreRate() = 0;
  // The store's page of the game.
  virtual void OpenStorePage() = 0;
  // Validation and delivery (below); runs on by itself, its outcome told only by the events.
  virtual ServerTask<void> ValidateAndConsumePurchase(std::string productId, std::string purchaseToken);
  // The entry point of the back-ends: starts ValidateAndConsumePurchase.
  virtual void ProceedPurchase(const std::string& productId, const std::string& purchaseToken);

  // --- the claims of the purchases being handled right now (one lock around each) ---
  // Adds the claim unless it is held; false when it is.
  static bool TryMarkPurchaseAsProcessed(const std::string& productId, const std::string& purchaseToken);
  static bool IsPurchaseProcessed(const std::string& productId, const std::string& purchaseToken);
  static void MarkPurchaseAsProcessed(const std::string& productId, const std::string& purchaseToken);
  static void RemovePurchaseFromProcessed(const std::string& productId, const std::string& purchaseToken);

  // Delivery of a validated purchase: push, acknowledge, push, pull, refresh, then the success
  // event (whether or not the pull worked) and the claim let go. The loading dialog is shown
  // meanwhile and always closed again.
  static ServerTask<void> HandlePurchaseSuccessAsync(std::shared_ptr<PurchaseSuccessContent> content);
  // Raises the failure event and lets go of the claim; done when it returns.
  static ServerTask<void> HandlePurchaseFailureAsync(std::shared_ptr<PurchaseFailureContent> content);
  // The castle display's counters and, while the bank offer runs, the piggy-bank dialog.
  static void RefreshGameUIAfterSync();
  // The revenue report of a validated purchase: the rial price / 10 in "Toman".
  static void TrackPurchaseRevenue(const std::string& productId, const std::string& purchaseToken);
  // The product's price in rials from the server's product list; none with a warning.
  static std::optional<int32_t> GetProductPrice(const std::string& sku);

  // Lets the notification manager (a lower layer) reach the delivery; once at start-up.
  static void RegisterDelivery();

  // Raised once per delivered purchase, and once per failed one (main thread).
  static inline GameEvent<const PurchaseSuccessContent&> OnPurchaseSuccess;
  static inline GameEvent<const PurchaseFailureContent&> OnPurchaseFailure;

 protected:
  bool _isIntialized = false;

 private:
  static std::string ClaimKey(const std::string& productId, const std::string& purchaseToken) {
    return productId + ":" + purchaseToken;
  }
  static inline std::mutex _processedPurchasesLock;
  static inline std::set<std::string> _processedPurchases;
};

}  // namespace game
