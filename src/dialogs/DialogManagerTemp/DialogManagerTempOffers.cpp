// The dialog manager: the checks before an online dialog (network, server, store) and the
// openers of the shop, bank, sale, daily bonus, reward, combo and banner dialogs.
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"

#include <utility>

#include "core/log/DebugUtils.h"
#include "core/config/GeneralConfig.h"
#include "core/hooks/StoreFront.h"
#include "core/app/Timer.h"
#include "core/text/LanguageConfig.h"
#include "dialogs/BaseDialog.h"
#include "dialogs/DialogManagerTemp/DialogManagerTempShared.h"
#include "core/config/GeneralPopUpDlgData.h"
#include "dialogs/QemraPhoneVerifyDlg.h"
#include "engine/system/Application.h"
#include "engine/system/Debug.h"
#include "online/core/NakamaManager.h"

namespace game {

using namespace dialog_manager;

// Gates the dialogs that need the network, the server or the store, and opens dialogs at once or
// after a delay. An opener runs the checks it needs first; a refusal ends it there, in some cases
// with a replacement dialog, released masks or an analytics event. Openers that pass go to
// ShowDialog directly or through AfterDelay, whose callbacks here hold a handle to the manager and
// do nothing once it is gone. The checks are made when the opener is called and are not repeated
// when the delay ends.
bool DialogManagerTemp::HasInternet() {
  return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

// A manager that does not exist yet counts as not connected, so this can be asked at any point of
// startup.
bool DialogManagerTemp::IsServerConnected() {
  const NakamaManager* nakama = NakamaManager::instance();
  return nakama != nullptr && nakama->isOnline;
}

// As with the server, a missing store counts as not ready.
bool DialogManagerTemp::IsStoreInitialized() {
  const StoreFront* store = StoreFront::Instance();
  return store != nullptr && store->IsInitialized();
}

// True only when the config is loaded, has a QemraSSO section and that section is inactive. A
// missing config or section gives false, so the link check still runs. The local shared_ptr keeps
// one config object alive through the three reads.
bool DialogManagerTemp::IsPublisherLinkCheckSkipped() {
  const std::shared_ptr<Config> config = GeneralConfig::GameConfig;
  return config != nullptr && config->QemraSSO.has_value() && !config->QemraSSO->is_active;
}

// A dialog that GetDialog does not find counts as closed.
bool DialogManagerTemp::IsOpen(DialogType type) const {
  const BaseDialog* dialog = GetDialog(type);
  return dialog != nullptr && dialog->isOpenning;
}

// Delays under 0.05 seconds run the callback before this method returns, so callers must have
// their state ready first. For example 0 or 0.02 opens at once, while 0.05 itself goes to the
// timer.
void DialogManagerTemp::AfterDelay(float delay, std::function<void()> open) {
  if (delay < kImmediateDelay) {
    open();
    return;
  }
  Timer::Schedule(this, delay, std::move(open));
}

// Shared path of the offers that take an argument. The argument is moved into the callback and
// kept there until the delay ends.
void DialogManagerTemp::OpenOfferAfterDelay(DialogType type, float delay, std::any obj, DialogType closeType) {
  engine::Handle<DialogManagerTemp> self(this);
  AfterDelay(delay, [self, type, obj = std::move(obj), closeType] {
    DialogManagerTemp* manager = self.get();
    if (manager == nullptr) return;
    // The masks are released here, not when the offer is requested, so this path does not lift
    // them during the delay.
    manager->CancelBothMasks();
    manager->ShowDialog(type, obj, closeType);
  });
}

void DialogManagerTemp::CloseLoading(bool returns) {
  // A server answer may come while the cover still plays its show; it closes all the same.
  if (BaseDialog* loading = GetDialog(DialogType::LoadingDlg); loading != nullptr && loading->isOpenning) {
    loading->isCanClose = true;
  }
  CloseDialog(DialogType::LoadingDlg, false, returns);
}

// The same dialog can also be opened with a caller's closeType, so a returnType left from an
// earlier opening is cleared before it shows. If the dialog has not been made yet there is nothing
// to clear.
void DialogManagerTemp::ShowQemraPhoneVerify() {
  if (BaseDialog* verify = GetDialog(DialogType::QemraPhoneVerifyDlg)) verify->returnType = DialogType::None;
  ShowDialog(DialogType::QemraPhoneVerifyDlg, {}, DialogType::None);
}

// Returns true when it has refused and already shown LostNetworkDlg, so the caller only has to
// return. An empty eventId shows the dialog but sends no event.
bool DialogManagerTemp::RefuseWhenOffline(std::string_view feature, std::string_view eventId,
                                          const std::string& from, DialogType closeType) {
  // The network is tested before the server, because without a network the server is down as well
  // and the event would give the less exact reason.
  if (!HasInternet()) {
    engine::Debug::LogWarning("No internet connection - cannot open " + std::string(feature));
    ShowDialog(DialogType::LostNetworkDlg, {}, closeType);
    if (!eventId.empty()) {
      Report(eventId, {{"from", from},
                       {"reason", "network_error"},
                       {"internet", ReachabilityName(engine::Application::internetReachability())}});
    }
    return true;
  }
  if (!IsServerConnected()) {
    engine::Debug::LogWarning("Nakama not connected - cannot open " + std::string(feature));
    ShowDialog(DialogType::LostNetworkDlg, {}, closeType);
    if (!eventId.empty()) {
      Report(eventId, {{"from", from}, {"reason", "nakama_not_connected"}, {"online", BoolText(false)}});
    }
    return true;
  }
  return false;
}

void DialogManagerTemp::OpenShopDlg(const std::string& from, DialogType closeType) {
  if (RefuseWhenOffline("Shop", "shop_open_failed", from, closeType)) return;
  // Reached only with the server connected, so a closed store is reported only when nothing else
  // blocked the shop.
  if (!IsStoreInitialized()) {
    engine::Debug::LogWarning("The store is closed - cannot open Shop");
    ShowStoreClosed(closeType);
    Report("shop_open_failed", {{"from", from}, {"reason", "purchaser_not_initialized"}});
    return;
  }
  ShowDialog(DialogType::ShopDlg, from, closeType);
}

// isShowTip changes only what a refusal shows; the log line and the event are the same either way.
void DialogManagerTemp::OpenBankDlg(float DelayTime, bool isShowTip, DialogType closeType) {
  // The castle's arrival offers the bank by itself; only the player's own tap hears why not.
  if (!IsServerConnected()) {
    engine::Debug::LogWarning("Nakama not connected - cannot open Bank");
    if (isShowTip) {
      ShowDialog(DialogType::LostNetworkDlg, {}, closeType);
    } else {
      // No dialog follows on this path, so the masks must be released here or the player could
      // stay locked behind them.
      CancelBothMasks();
    }
    Report("bank_open_failed", {{"reason", "nakama_not_connected"}, {"online", BoolText(false)}});
    return;
  }
  if (!IsStoreInitialized()) {
    engine::Debug::LogWarning("The store is closed - cannot open Bank");
    if (isShowTip) {
      ShowStoreClosed(closeType);
    } else {
      CancelBothMasks();
    }
    Report("bank_open_failed", {{"reason", "purchaser_not_initialized"}});
    return;
  }
  engine::Handle<DialogManagerTemp> self(this);
  AfterDelay(DelayTime, [self, closeType] {
    DialogManagerTemp* manager = self.get();
    if (manager == nullptr) return;
    // closeType travels as the dialog's argument here, and the close parameter itself is None.
    manager->ShowDialog(DialogType::BankDlg, closeType, DialogType::None);
    manager->CancelBothMasks();
  });
}

// Sends no event: the callers report under their own event names.
void DialogManagerTemp::ShowStoreClosed(DialogType closeType) {
  auto data = std::make_shared<GeneralPopUpDlgData>();
  data->hasCancelButton = false;
  data->title = LanguageConfig::GetString("Store_ClosedTitle");
  data->content = LanguageConfig::GetString("Store_Closed");
  data->okButtonText = LanguageConfig::GetString("LostNetworkDlg_Ok");
  ShowDialog(DialogType::GeneralPopUpDlg, data, closeType);
}

void DialogManagerTemp::OpenSaleDlg(float DelayTime, std::any obj, DialogType closeType) {
  // Both states are read once, so the log line and the event describe the same values that decided
  // the refusal.
  const bool online = IsServerConnected();
  const bool purchaseReady = IsStoreInitialized();
  if (online && purchaseReady) {
    OpenOfferAfterDelay(DialogType::SaleDlg, DelayTime, std::move(obj), closeType);
    return;
  }
  CancelBothMasks();
  DebugUtils::Log(DebugType::Other, "Cant Open Sale DLg - Nakama online: " + BoolText(online) +
                                        "       purchase init is " + BoolText(purchaseReady));
  // The server takes precedence in the reason: with both down the event says nakama_not_connected
  // and online False; with only the store down it says purchaser_not_initialized and online True.
  Report("sale_open_failed",
         {{"reason", online ? "purchaser_not_initialized" : "nakama_not_connected"}, {"online", BoolText(online)}});
}

// Makes no connection check, so the bonus dialog opens offline too; the reward and combo openers
// below work the same way.
void DialogManagerTemp::OpenDailyBonusDlg(float DelayTime, std::any obj, DialogType closeType) {
  OpenOfferAfterDelay(DialogType::DailyBonusDlg, DelayTime, std::move(obj), closeType);
}

void DialogManagerTemp::OpenGetRewardDlg(float DelayTime, std::any obj, DialogType closeType) {
  OpenOfferAfterDelay(DialogType::GetRewardDlg, DelayTime, std::move(obj), closeType);
}

void DialogManagerTemp::OpenComboDlg(float DelayTime, std::any obj, DialogType closeType) {
  OpenOfferAfterDelay(DialogType::ComboDlg, DelayTime, std::move(obj), closeType);
}

void DialogManagerTemp::OpenTournamentBannerDlg(float delayTime, std::any obj, DialogType closeType) {
  // Without a server the banner is skipped with no dialog and no event.
  if (!IsServerConnected()) return;
  OpenOfferAfterDelay(DialogType::TournamentBannerDlg, delayTime, std::move(obj), closeType);
}

// Here the caller chooses closeType and the dialog's returnType is not cleared first, unlike in
// ShowQemraPhoneVerify.
void DialogManagerTemp::OpenQemraPhoneVerifyDlg(DialogType closeType) {
  ShowDialog(DialogType::QemraPhoneVerifyDlg, {}, closeType);
}

}  // namespace game
