// Validation and delivery of purchases, and the claim set that keeps two roads off one purchase.
#include "store/AbstractStore.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "analytics/AnalyticsEvents.h"
#include "core/config/GeneralConfig.h"
#include "core/hooks/CastleScreen.h"
#include "core/hooks/DialogOpener.h"
#include "core/record/UserDataManager.h"
#include "core/types/DialogType.h"
#include "engine/system/Debug.h"
#include "online/core/NakamaManager.h"
#include "online/core/NakamaRPCUtility.h"
#include "online/core/StorageSyncManager.h"
#include "online/services/PurchaseDelivery.h"
#include "store/BankDlg.h"

namespace game {

namespace {

// Takes a purchase from the shop's token to delivered goods: it is claimed, validated by the
// server, acknowledged, and then brought into the local record by a full pull of the save. No
// goods are added locally here. The claim set, guarded by a lock, is shared by the shop's own road
// and the notification manager's, which comes in through Delivery, so both compete for the same
// key of product and token. The success and failure handlers raise their event first and release
// the claim afterwards, and the paths that end in an exception release it as well.
constexpr const char* kPrefix = "[AbstractStore] ";

int32_t StoreCode() { return static_cast<int32_t>(GeneralConfig::StoreType()); }

// "purchase_validation_failed" with the reason, the product, the store and the failure text
// (and the server's code for a refusal).
void SendFailureAnalytics(const std::string& reason, const std::string& productId, const std::string& error,
                          const std::optional<std::string>& errorCode = std::nullopt) {
  AnalyticsEvents::Attributes attributes{
      {"reason", reason}, {"product_id", productId}, {"store", GeneralConfig::GetStoreName()}, {"error", error}};
  if (errorCode) attributes["error_code"] = *errorCode;
  AnalyticsEvents::SendEvent("purchase_validation_failed", attributes);
}

// The token is stored as TransactionId because HandlePurchaseFailureAsync rebuilds the claim key
// from ProductId and TransactionId; with another value there the claim would stay in the set.
std::shared_ptr<PurchaseFailureContent> Failure(const std::string& productId, const std::string& token,
                                                int32_t errorCode, const std::string& error) {
  auto content = std::make_shared<PurchaseFailureContent>();
  content->ErrorCode = errorCode;
  content->Error = error;
  content->TransactionId = token;
  content->ProductId = productId;
  content->Store = StoreCode();
  return content;
}

// The delivery as the notification manager reaches it.
class Delivery : public PurchaseDelivery {
 public:
  bool TryMarkPurchaseAsProcessed(const std::string& productId, const std::string& purchaseToken) override {
    return AbstractStore::TryMarkPurchaseAsProcessed(productId, purchaseToken);
  }
  ServerTask<void> HandlePurchaseSuccessAsync(std::shared_ptr<PurchaseSuccessContent> content) override {
    return AbstractStore::HandlePurchaseSuccessAsync(std::move(content));
  }
  ServerTask<void> HandlePurchaseFailureAsync(std::shared_ptr<PurchaseFailureContent> content) override {
    return AbstractStore::HandlePurchaseFailureAsync(std::move(content));
  }
  void RefreshGameUIAfterSync() override { AbstractStore::RefreshGameUIAfterSync(); }
};

}  // namespace

void AbstractStore::RegisterDelivery() {
  // A function-local static is built once and lives until the program ends, so the pointer the
  // provider returns stays valid. The lambda can name it without a capture for the same reason.
  static Delivery delivery;
  PurchaseDelivery::SetProvider([]() -> PurchaseDelivery* { return &delivery; });
}

// --- claims ---------------------------------------------------------------------------------------

bool AbstractStore::TryMarkPurchaseAsProcessed(const std::string& productId, const std::string& purchaseToken) {
  std::lock_guard lock(_processedPurchasesLock);
  // Testing and claiming are one step under the lock: insert reports false when the key is already
  // there. Of two threads that arrive with the same purchase, exactly one gets true.
  return _processedPurchases.insert(ClaimKey(productId, purchaseToken)).second;
}

// Tells the state at the moment of the call only; another thread may change it as soon as the lock
// is released. To take a purchase, use TryMarkPurchaseAsProcessed, not this test followed by a
// mark.
bool AbstractStore::IsPurchaseProcessed(const std::string& productId, const std::string& purchaseToken) {
  std::lock_guard lock(_processedPurchasesLock);
  return _processedPurchases.count(ClaimKey(productId, purchaseToken)) > 0;
}

// Marks without saying whether the purchase was already claimed; marking twice leaves a single
// entry, which one removal clears.
void AbstractStore::MarkPurchaseAsProcessed(const std::string& productId, const std::string& purchaseToken) {
  std::lock_guard lock(_processedPurchasesLock);
  _processedPurchases.insert(ClaimKey(productId, purchaseToken));
}

// The set holds purchases in hand, not a history: once removed, the same purchase can be claimed
// again. Removing a key that is not there does nothing, so several exit paths may release the same
// claim.
void AbstractStore::RemovePurchaseFromProcessed(const std::string& productId, const std::string& purchaseToken) {
  std::lock_guard lock(_processedPurchasesLock);
  _processedPurchases.erase(ClaimKey(productId, purchaseToken));
}

// --- validation -----------------------------------------------------------------------------------

void AbstractStore::ProceedPurchase(const std::string& productId, const std::string& purchaseToken) {
  // The returned task is dropped, so nobody waits for it or sees an exception from it. The
  // coroutine therefore has to catch and report its own errors.
  ValidateAndConsumePurchase(productId, purchaseToken);
}

// Touches nothing of the back-end after its first wait: only the store code is read, before.
ServerTask<void> AbstractStore::ValidateAndConsumePurchase(std::string productId, std::string purchaseToken) {
  // No claim is held if this block throws, since taking it is the last step, so the handler below
  // has nothing to release.
  try {
    if (productId.empty() || purchaseToken.empty()) {
      const std::string error = "productId or purchaseToken is null or empty";
      engine::Debug::LogError(std::string(kPrefix) + "ValidateAndConsumePurchase: " + error);
      SendFailureAnalytics("invalid_parameters", productId.empty() ? "null" : productId, error);
      // Raised directly and not through HandlePurchaseFailureAsync, because without a complete key
      // no claim was taken.
      OnPurchaseFailure.Invoke(*Failure(productId, purchaseToken, 0, error));
      co_return;
    }
    // Another road owns this purchase: no trace at all.
    if (!TryMarkPurchaseAsProcessed(productId, purchaseToken)) co_return;
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("validate purchase failed with : ") + e.what());
    co_return;
  }

  // The sandbox back-end reports the development store code, not its own 0.
  const int32_t storeCode =
      StoreType == game::StoreType::SandBox ? static_cast<int32_t>(game::StoreType::CafeBazaar) : StoreCode();
  // Keeps the text for the recovery code further down, which runs after the handler has ended and
  // the exception object is gone.
  std::string exception;
  try {
    NakamaManager* manager = NakamaManager::instance();
    // Being offline ends the attempt instead of waiting: the failure event goes out and the claim
    // is released, so a later report of the same purchase can try again.
    if (manager == nullptr || !manager->IsOnline()) {
      const std::string error = "NakamaManager not available or not authenticated";
      engine::Debug::LogWarning(std::string(kPrefix) + error);
      SendFailureAnalytics("nakama_not_available", productId, error);
      co_await HandlePurchaseFailureAsync(Failure(productId, purchaseToken, 0, error));
      co_return;
    }
    // Copied before the first wait, so validation uses one matching pair even if the manager
    // changes in the meantime.
    const NakamaRPCUtility::Client client = manager->client;
    const NakamaRPCUtility::Session session = manager->session;
    if (!client || !session) {
      const std::string error = "Nakama client or session is invalid";
      engine::Debug::LogError(std::string(kPrefix) + error);
      SendFailureAnalytics("invalid_session", productId, error);
      co_await HandlePurchaseFailureAsync(Failure(productId, purchaseToken, 0, error));
      co_return;
    }
    // Delivery ends in a full pull from the server, so local progress is sent up beforehand. The
    // result is not looked at: a failed push does not stop validation.
    if (StorageSyncManager* sync = StorageSyncManager::Existing()) {
      co_await sync->ManualPushAsync("Pre-validate purchase sync");
    }
    const std::shared_ptr<NakamaRPCUtility::ValidatePurchaseResponse> answer =
        co_await NakamaRPCUtility::ValidatePurchaseAsync(client, session, productId, purchaseToken, storeCode, true);
    // Kept apart from a refusal, because without an answer there is no success flag or error to
    // read.
    if (!answer) {
      const std::string error = "ValidatePurchaseAsync returned null response";
      engine::Debug::LogError(std::string(kPrefix) + error);
      SendFailureAnalytics("null_response", productId, error);
      co_await HandlePurchaseFailureAsync(Failure(productId, purchaseToken, 0, error));
      co_return;
    }
    if (answer->success) {
      AnalyticsEvents::SendEvent("purchase_validation_success", {{"product_id", productId},
                                                                 {"store", GeneralConfig::GetStoreName()},
                                                                 {"transaction_id", purchaseToken}});
      // Sent before delivery, so trouble during the sync does not lose the revenue record. A
      // missing price is handled inside and does not hold up the goods.
      TrackPurchaseRevenue(productId, purchaseToken);
      auto content = std::make_shared<PurchaseSuccessContent>();
      content->TransactionId = purchaseToken;
      content->ProductId = productId;
      content->Store = StoreCode();
      co_await HandlePurchaseSuccessAsync(content);
      co_return;
    }
    // The error object is read only when HasError says it is there. A refusal without one is
    // reported with code 0 and the text "Unknown error".
    const bool carriesError = answer->HasError();
    const int32_t code = carriesError ? answer->error->code : 0;
    const std::string message = carriesError ? answer->error->message : "Unknown error";
    engine::Debug::LogError(std::string(kPrefix) + "Purchase validation failed: " +
                            (carriesError ? "Code: " + std::to_string(code) + ", Message: " + message : "Unknown error"));
    SendFailureAnalytics("validation_failed", productId, message, std::to_string(code));
    co_await HandlePurchaseFailureAsync(Failure(productId, purchaseToken, code, message));
    co_return;
  } catch (const std::exception& e) {
    exception = e.what();
    engine::Debug::LogError(std::string(kPrefix) + "Exception in ValidateAndConsumePurchase: " + exception + "\n" +
                            typeid(e).name());
  }
  // An exception mid-way (a subscriber of either event, say): the claim is let go and the failure
  // raised, so the shop's waiting overlay goes; a notification or the next start of the store
  // finishes the purchase.
  try {
    // Released before anything else in this block, so the claim is gone even if sending analytics
    // throws. The failure handler releases it a second time, which changes nothing.
    RemovePurchaseFromProcessed(productId, purchaseToken);
    SendFailureAnalytics("exception", productId, exception);
    // Done when it returns; its own failure (a throwing subscriber again) is read from it.
    const ServerTask<void> reported = HandlePurchaseFailureAsync(Failure(productId, purchaseToken, 0, "Exception: " + exception));
    reported.Result();
  } catch (const std::exception& e) {
    RemovePurchaseFromProcessed(productId, purchaseToken);
    engine::Debug::LogError(std::string("validate purchase failed with : ") + e.what());
  }
}

// --- delivery -------------------------------------------------------------------------------------

ServerTask<void> AbstractStore::HandlePurchaseSuccessAsync(std::shared_ptr<PurchaseSuccessContent> content) {
  if (!content) {
    engine::Debug::LogError(std::string(kPrefix) + "HandlePurchaseSuccessAsync: successContent is null");
    co_return;
  }
  // Copied at the start so that the release at the end uses the same key, whatever a subscriber
  // does with the content.
  const std::string productId = content->ProductId;
  const std::string transactionId = content->TransactionId;
  // Remembers whether this call opened the overlay, so that it closes only what it opened itself.
  bool loadingShown = false;
  try {
    if (DialogOpener* dialogs = DialogOpener::Instance()) {
      dialogs->ShowDialog(DialogType::LoadingDlg, {}, DialogType::None);
      loadingShown = true;
    }
    if (StorageSyncManager* sync = StorageSyncManager::Existing()) {
      co_await sync->ManualPushAsync("Pre-acknowledge purchase sync");
    }
    NakamaManager* manager = NakamaManager::instance();
    // Acknowledging needs a transaction id and a connection. Without them the step is skipped, and
    // the sync below still runs.
    if (!transactionId.empty() && manager != nullptr && manager->IsOnline()) {
      // Has its own handler so that a failed acknowledgement is only logged; otherwise the
      // exception would jump past the pull that brings the goods.
      try {
        const std::optional<std::vector<std::string>> ids = std::vector<std::string>{transactionId};
        const NakamaRPCUtility::Client client = manager->client;
        const NakamaRPCUtility::Session session = manager->session;
        const std::shared_ptr<NakamaRPCUtility::AcknowledgePurchasesResponse> answer =
            co_await NakamaRPCUtility::AcknowledgePurchasesAsync(client, session, ids, true);
        if (answer && answer->HasError()) {
          engine::Debug::LogError(std::string(kPrefix) + "Acknowledge purchase failed: [" +
                                  std::to_string(answer->error->code) + "] " + answer->error->message);
        }
      } catch (const std::exception& e) {
        engine::Debug::LogError(std::string(kPrefix) + "Acknowledge purchase exception: " + e.what());
      }
    }
    if (StorageSyncManager* sync = StorageSyncManager::Existing()) {
      // A push that could not run is tried once more before the pull.
      if (!co_await sync->ManualPushAsync("Post-acknowledge purchase sync")) {
        engine::Debug::LogWarning(std::string(kPrefix) + "Post-acknowledge push failed, trying once more");
        // Asked for again instead of reusing the earlier pointer, because the sync manager may
        // have gone away during the wait.
        if (StorageSyncManager* again = StorageSyncManager::Existing()) {
          co_await again->ManualPushAsync("Post-acknowledge purchase sync");
        }
      }
    }
    StorageSyncManager* sync = StorageSyncManager::Existing();
    // Caught at the end of this same block: the refresh is skipped, but the overlay is still
    // closed and the event still raised.
    if (sync == nullptr) throw std::runtime_error("no save sync to pull the purchase with");
    if (!co_await sync->ForceFullPullFromServerAsync()) {
      // The local record lacks the goods: the sync pulls before it pushes again.
      if (StorageSyncManager* owing = StorageSyncManager::Existing()) owing->OweFullPull();
    }
    // Reached whether or not the pull worked, so the displays show whatever the record holds at
    // this point.
    RefreshGameUIAfterSync();
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string(kPrefix) + "Error during sync: " + e.what());
  }
  // Stands outside the try block so that an error during the sync cannot leave the overlay on
  // screen.
  if (loadingShown) {
    if (DialogOpener* dialogs = DialogOpener::Instance()) {
      dialogs->CloseLoading(true);
    }
  }
  // A throwing subscriber still lets go of the claim (on either road), so a later report of the
  // purchase can finish it; the exception goes on to the caller.
  try {
    // Comes after the pull, so a subscriber that reads the record finds the goods there when the
    // pull has worked. The claim is still held meanwhile, which keeps the other road out until the
    // subscribers are done.
    OnPurchaseSuccess.Invoke(*content);
  } catch (...) {
    if (!productId.empty() && !transactionId.empty()) RemovePurchaseFromProcessed(productId, transactionId);
    throw;
  }
  if (!productId.empty() && !transactionId.empty()) RemovePurchaseFromProcessed(productId, transactionId);
}

ServerTask<void> AbstractStore::HandlePurchaseFailureAsync(std::shared_ptr<PurchaseFailureContent> content) {
  if (!content) {
    engine::Debug::LogError(std::string(kPrefix) + "HandlePurchaseFailureAsync: failureContent is null");
    co_return;
  }
  engine::Debug::Log(std::string(kPrefix) + "Handling purchase failure: ProductId=" +
                     (content->ProductId.empty() ? std::string("unknown") : content->ProductId) +
                     ", ErrorCode=" + std::to_string(content->ErrorCode) + ", Error=" + content->Error);
  // Says only that both parts of the key are present; the set itself is not consulted, since
  // releasing an absent claim does no harm.
  const bool claimed = !content->ProductId.empty() && !content->TransactionId.empty();
  try {
    OnPurchaseFailure.Invoke(*content);
  } catch (...) {
    if (claimed) RemovePurchaseFromProcessed(content->ProductId, content->TransactionId);
    throw;
  }
  if (claimed) RemovePurchaseFromProcessed(content->ProductId, content->TransactionId);
  // Nothing in this function waits, so the task is already complete when the call returns.
  // ValidateAndConsumePurchase relies on that when it reads the result without awaiting it; adding
  // a wait here would break it.
  co_return;
}

// --- displays and revenue -------------------------------------------------------------------------

void AbstractStore::RefreshGameUIAfterSync() {
  // Display errors are logged and go no further, so a failing refresh does not disturb the
  // delivery that called it.
  try {
    if (CastleScreen* castle = CastleScreen::Instance()) castle->CustomRefreshUI();
    // The coin display is refreshed only while the bank dialog exists and the user record says
    // banking is under way.
    if (BankDlg* bank = BankDlg::Instance(); bank != nullptr && UserDataManager::Instance().GetIsBanking()) {
      bank->RefreshCoin();
    }
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string(kPrefix) + "Error refreshing game UI: " + e.what());
  }
}

std::optional<int32_t> AbstractStore::GetProductPrice(const std::string& sku) {
  // This shared pointer keeps the inventory alive while it is read, even if GeneralConfig is given
  // another one.
  const std::shared_ptr<ProductInventory> inventory = GeneralConfig::ProductInventory;
  if (!inventory) {
    engine::Debug::LogWarning(std::string(kPrefix) + "ProductInventory is null");
    return std::nullopt;
  }
  // Held in a local so that the iterator below stays valid until the price is returned.
  const auto prices = inventory->GetSkuToPriceMap();
  const auto it = prices.find(sku);
  if (it == prices.end()) {
    engine::Debug::LogWarning(std::string(kPrefix) + "Price not found for SKU: " + sku);
    return std::nullopt;
  }
  return it->second;
}

void AbstractStore::TrackPurchaseRevenue(const std::string& productId, const std::string& purchaseToken) {
  try {
    // Without a known price the revenue event is left out with a warning, and the purchase itself
    // goes on.
    const std::optional<int32_t> price = GetProductPrice(productId);
    if (!price) {
      engine::Debug::LogWarning(std::string(kPrefix) + "Cannot track revenue - price not found for product: " +
                                productId);
      return;
    }
    // Ten rial make one toman, so a price of 12345 rial gives 1234.5. Dividing by 10.0 and not 10
    // keeps the fraction, which integer division would cut to 1234.
    const double revenue = *price / 10.0;
    AnalyticsEvents::SendEvent("purchase_revenue", {{"product_id", productId},
                                                    {"store", GeneralConfig::GetStoreName()},
                                                    {"price_rial", std::to_string(*price)},
                                                    {"revenue", std::to_string(revenue)},
                                                    {"currency", "Toman"},
                                                    {"transaction_id", purchaseToken}});
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string(kPrefix) + "Failed to track revenue: " + e.what());
  }
}

}  // namespace game
