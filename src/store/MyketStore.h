// The Myket store back-end. The Myket billing client is not on this machine: the back-end never
// becomes initialised here, so the facade refuses purchases, and only its store pages work.
#pragma once

#include <string>
#include <vector>

#include "store/AbstractStore.h"

namespace game {

class MyketStore : public AbstractStore {
 public:
  // Myket (5); there is no billing client to start.
  void Initialize(const std::vector<std::optional<IAPItem>>& iapItems) override;
  // Refused at once through onFail while the store is not initialised.
  void MakePurchase(const std::string& productId, std::function<void()> onSuccess,
                    std::function<void()> onFail) override;
  // The store reported the product.
  bool IsAvailableProduct(const std::string& productId) override { return ProductInfoMap.count(productId) > 0; }
  // "myket://comment?id=" followed by the package name.
  void OpenStoreRate() override;
  // "myket://download/" followed by the package name.
  void OpenStorePage() override;
};

}  // namespace game
