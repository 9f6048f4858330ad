// The purchase facade's single instance and the store initialisation.
#include "store/Purchaser.h"

#include <exception>
#include <string>
#include <utility>

#include "analytics/AnalyticsEvents.h"
#include "core/log/DebugUtils.h"
#include "engine/system/Application.h"
#include "engine/system/Debug.h"
#include "store/AbstractStore.h"
#include "store/StorePages.h"

namespace game {

void Purchaser::Awake() {
  ClaimInstance();
  // The general dialogs reach the store through this.
  StoreFront::SetProvider([]() -> StoreFront* { return Purchaser::Instance(); });
}

bool Purchaser::OpenStoreRate() {
  AbstractStore* store = GetStore.get();
  if (store == nullptr) return false;
  store->OpenStoreRate();
  return true;
}

void Purchaser::OpenGamePage() { StorePages::OpenGamePage(); }

void Purchaser::InitializePurchasing() {
  if (IsInitialized()) {
    DebugUtils::Log(DebugType::SDK, "Purchaser: already initialized");
    return;
  }
  if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) {
    engine::Debug::Log("Purchaser: No internet connection for IAP initialization");
    AnalyticsEvents::SendEvent("iap_init_failed", {{"reason", "no_internet"}});
    return;
  }
  try {
    AnalyticsEvents::SendEvent("iap_init_started");
    // No back-end can be made until the store subsystem brings its own. The boot retries
    // every ten seconds, so the missing store is logged once, not as an error every time.
    if (!std::exchange(storeMissingTold, true)) {
      engine::Debug::LogWarning("Purchaser: no store on this device, purchases are off");
    }
    AnalyticsEvents::SendEvent("iap_init_failed", {{"reason", "store_creation_failed"}});
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("Purchaser: Failed to initialize purchasing: ") + e.what());
    AnalyticsEvents::SendEvent("iap_init_failed", {{"reason", "exception"}, {"error", e.what()}});
  }
}

}  // namespace game
