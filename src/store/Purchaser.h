// The purchase facade, the game's single entry to purchases. It turns the shop and sale tables
// into the store's products (index = shop ID for the shop rows, shop count + sale ID for the sale
// rows), creates and starts the store back-end, starts a purchase for a dialog, and turns the
// back-end's success and failure into the bus messages 34 and 33, the purchase result dialog and
// analytics. It also answers the dialogs: is purchasing ready, what a product costs, which
// picture shows it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/app/SingletonComponent.h"
#include "core/hooks/StoreFront.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "engine/ui/Text.h"
#include "store/AbstractStore.h"
#include "store/IAPItem.h"
#include "store/StoreFactory.h"

namespace game {

class Purchaser : public engine::Component, public StoreFront, public SingletonComponent<Purchaser> {
 public:
  // Set when its component wakes; null before.
  static Purchaser* Instance() { return Current(); }

  // The active store back-end; empty until one is made, then kept for the run.
  engine::Handle<AbstractStore> GetStore;
  // The store products; index 0 and rows the tables lack stay empty.
  std::vector<std::optional<IAPItem>> iapItems;
  // Shows the store kind and the app version; optional.
  engine::Handle<engine::Text> _versionText;

  // True when a store back-end exists and reports itself initialised.
  bool IsInitialized() const override { return GetStore && GetStore->IsInitialized(); }
  bool OpenStoreRate() override;
  void OpenGamePage() override;

  // Reads the tables again and rebuilds the products (done when the component starts).
  void BuildProducts();
  // Rebuilds the products from the tables as loaded.
  void MakeProducts();
  // Creates the back-end when there is none and starts it; every refusal is logged and sent as
  // "iap_init_failed". Never throws.
  void InitializePurchasing();

  // Buys the product at that index; an index without a product fails at once.
  void BuyProduct(int32_t index);
  // Buys a product by id, after the gates (network, store ready, product known).
  void BuyProductID(const std::string& productId);

  // The outcome ends: message 34 / 33 and the purchase result dialog.
  void ProcessPurchaseSuccess(const std::string& productId);
  void ProcessPurchaseFail(const std::string& productId);
  void ProcessPurchaseFail();
  void OnReceivedPurchaseSuccessNotification(const PurchaseSuccessContent& content);
  void OnReceivedPurchaseFailureNotification(const PurchaseFailureContent& content);

  // The store's price text; the "Network_Unavailable" text when it has none.
  std::string GetProductPrice(int32_t index);
  std::string GetProductPrice(const std::string& productId);
  // The entry while purchasing is initialised; nothing otherwise.
  std::optional<IAPItem> GetIAPItem(int32_t index) const;
  // The entry whatever the store's state; nothing for an empty index.
  const IAPItem* ProductAt(int32_t index) const;
  // The picture the result dialog shows for a product; nothing when none fits.
  std::optional<std::string> GetImageNameByProductId(const std::string& productId);

  // The table price as a whole number: CostMoney read as a float, rounded half to even; 0 when
  // it is not a number.
  static int32_t RoundedPrice(const std::string& costMoney);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  StoreFactory _storeFactory;
  int successToken_ = 0;
  int failureToken_ = 0;
};

}  // namespace game
