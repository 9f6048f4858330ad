// What the server-notification manager asks of the store back-end's base: claim a purchase the
// server reported, deliver it or report its failure, and refresh the displays after a pull. The
// store registers itself at start-up (it sits in a higher layer); without it purchase
// notifications are only logged.
#pragma once

#include <memory>
#include <string>

#include "core/hooks/RegisteredHook.h"
#include "online/core/ServerTask.h"
#include "online/services/PurchaseContent.h"

namespace game {

class PurchaseDelivery : public RegisteredHook<PurchaseDelivery> {
 public:
  static constexpr const char* kHookName = "PurchaseDelivery";

  virtual ~PurchaseDelivery() = default;

  // False when another road already holds the purchase.
  virtual bool TryMarkPurchaseAsProcessed(const std::string& productId, const std::string& purchaseToken) = 0;
  // Delivers the purchase and lets go of its claim.
  virtual ServerTask<void> HandlePurchaseSuccessAsync(std::shared_ptr<PurchaseSuccessContent> content) = 0;
  // Reports the failure and lets go of its claim.
  virtual ServerTask<void> HandlePurchaseFailureAsync(std::shared_ptr<PurchaseFailureContent> content) = 0;
  // The displays that show currencies, after the player record was replaced.
  virtual void RefreshGameUIAfterSync() = 0;
};

}  // namespace game
