// The castle display's offer buttons: the sale button and its countdown.
#include <cstdio>

#include "analytics/AnalyticsEvents.h"
#include "castle/CastleSceneUIManager.h"
#include "core/UserDataManager.h"
#include "engine/Application.h"
#include "progression/LifeManager.h"
#include "store/Purchaser.h"

namespace game {

void CastleSceneUIManager::UpdateSaleTimeText() {
  if (!saleBtn) return;
  UserDataManager& records = UserDataManager::Instance();
  UserData& record = records.userData();
  const Purchaser* store = Purchaser::Instance();
  const bool online = engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
  // No network or an uninitialized store hides the button but leaves the sale in the record, so a
  // sale that still has time left shows again once both are back.
  if (!record.isSaling || !online || store == nullptr || !store->IsInitialized()) {
    saleBtn->gameObject().SetActive(false);
    return;
  }
  // Once per sale: as written it went out on every frame the button showed.
  if (saleActivatedStart != record.SaleStartTM) {
    saleActivatedStart = record.SaleStartTM;
    AnalyticsEvents::SendEvent("saleActivated");
  }
  saleBtn->gameObject().SetActive(true);
  engine::Transform& button = saleBtn->transform();
  if (button.childCount() > 0) button.GetChild(0)->gameObject().SetActive(false);
  if (button.childCount() > 1) button.GetChild(1)->gameObject().SetActive(true);
  // Start plus length minus now, in seconds: a sale of 7200 s begun 3725 s ago has 3475 s left,
  // shown as 00:57:55.
  const int64_t left = record.SaleTM + record.SaleStartTM - LifeManager::LocalSeconds();
  if (left <= 0) {
    // The flag and both times are cleared together, so the next call stops at the isSaling test
    // above and never reaches the countdown with the -1 values.
    record.isSaling = false;
    record.SaleTM = -1;
    record.SaleStartTM = -1;
    records.TrackChange("isSaling");
    records.TrackChange("SaleTM");
    records.TrackChange("SaleStartTM");
    saleBtn->gameObject().SetActive(false);
    return;
  }
  if (SaleTimeText) {
    char text[40];
    // Hours do not wrap into days: 172800 s left reads 48:00:00. The casts make the arguments
    // match %lld on every platform.
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(left / 3600),
                  static_cast<long long>(left / 60 % 60), static_cast<long long>(left % 60));
    SaleTimeText->SetText(text);
  }
}

}  // namespace game
