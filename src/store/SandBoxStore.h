// A test back-end for development builds: needs no store, reports itself ready at once, and
// "buys" by handing a fixed product and test token to validation (which sends the development
// store code). Release builds have no such back-end.
#pragma once

#ifdef GM_DEV_BUILD

#include <string>
#include <vector>

#include "store/AbstractStore.h"

namespace game {

class SandBoxStore : public AbstractStore {
 public:
  static constexpr const char* kProductId = "com.qemra.gildmere.coin_7";
  // The setting holding the fixed test token.
  static constexpr const char* kTokenSetting = "store.sandboxToken";

  // SandBox (0), ready at once; the shop products are the ones it knows, each entry of the
  // facade's list gives a product its name and price.
  void Initialize(const std::vector<std::optional<IAPItem>>& iapItems) override;
  // Whatever is asked for: the fixed product with the test token.
  void MakePurchase(const std::string& productId, std::function<void()> onSuccess,
                    std::function<void()> onFail) override;
  bool IsAvailableProduct(const std::string&) override { return true; }
  void OpenStoreRate() override;
  void OpenStorePage() override;

  const std::vector<std::string>& Skus() const { return _skus; }
  static std::string TestPurchaseToken();

 private:
  std::vector<std::string> _skus;
};

}  // namespace game

#endif  // GM_DEV_BUILD
