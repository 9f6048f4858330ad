// The add-friend flow.
#include "social/screens/FriendRequestFlowHelper.h"

#include <any>
#include <optional>

#include "core/config/GeneralConfig.h"
#include "core/config/GeneralPopUpDlgData.h"
#include "core/record/UserDataManager.h"
#include "core/hooks/CastleScreen.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "nakama/Session.h"
#include "online/core/AsyncTask.h"
#include "online/core/NakamaManager.h"
#include "online/services/NakamaFriendsHandler.h"
#include "store/BankDlg.h"

namespace game {

namespace {

// Takes a player from a tap on another user to a paid friend request. Both public entries meet in
// Start, which runs CheckFriendThenOffer on the caller's component; that leads, through the option
// menu or directly, to the confirmation popup, and its OK button starts
// SendFriendRequestAndShowPopup. No state is kept between the steps: the target id and a handle to
// the owner travel inside routines and callbacks. Coins are checked before the request is sent and
// subtracted only after the server has accepted it.
constexpr const char* kTitle = "درخواست دوستی";

bool IsOnline() {
  const NakamaManager* manager = NakamaManager::instance();
  return manager != nullptr && manager->isOnline;
}

void ShowPopUp(GeneralPopUpDlgData data) {
  if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) {
    dialogs->ShowDialog(DialogType::GeneralPopUpDlg, std::move(data), DialogType::None);
  }
}

// {0} in the pattern replaced by the number.
std::string WithNumber(std::string pattern, const std::string& placeholder, int32_t value) {
  // Only the first occurrence is replaced, and a pattern without the placeholder comes back
  // unchanged.
  const size_t at = pattern.find(placeholder);
  if (at != std::string::npos) pattern.replace(at, placeholder.size(), std::to_string(value));
  return pattern;
}

}  // namespace

void FriendRequestFlowHelper::StartAddFriendFlow(engine::Component* owner, const std::string& targetUserId,
                                                 const engine::RectTransform* anchorRect) {
  Start(owner, targetUserId, anchorRect, false);
}

// The null anchor is never used, because the direct branch returns before the option menu is
// opened.
void FriendRequestFlowHelper::StartAddFriendFlowDirect(engine::Component* owner, const std::string& targetUserId) {
  Start(owner, targetUserId, nullptr, true);
}

void FriendRequestFlowHelper::Start(engine::Component* owner, const std::string& targetUserId,
                                    const engine::RectTransform* anchorRect, bool direct) {
  // A coroutine needs a component to run on, so a missing owner ends the flow here, as does an
  // empty id.
  if (owner == nullptr || targetUserId.empty()) return;
  const NakamaManager* manager = NakamaManager::instance();
  // The player's own row offers nothing.
  if (manager != nullptr && manager->session && targetUserId == manager->session->UserId()) return;
  owner->StartCoroutine(CheckFriendThenOffer(targetUserId, owner, anchorRect, direct));
}

// The id is taken by value and the owner as a handle because the routine outlives the call that
// started it.
engine::Routine FriendRequestFlowHelper::CheckFriendThenOffer(std::string targetUserId,
                                                              engine::Handle<engine::Component> owner,
                                                              const engine::RectTransform* anchorRect, bool direct) {
  if (!IsOnline()) co_return;
  AsyncTask::Outcome<bool> listed;
  co_await AsyncTask::Await<bool>(NakamaFriendsHandler::IsUserInFriendListAsync(targetUserId), listed);
  // The value may be read only once the outcome has completed. A failed lookup and an existing
  // entry both end the flow without a message.
  if (!listed.completed() || *listed.value) co_return;
  // The owner can be destroyed while the friend list is being fetched, so the handle is tested
  // again after the wait.
  if (!owner) co_return;
  if (direct) {
    ShowConfirmationPopup(owner.get(), targetUserId);
    co_return;
  }
  if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) {
    dialogs->OpenOption(anchorRect, kTitle, [owner, targetUserId] {
      if (engine::Component* alive = owner.get()) ShowConfirmationPopup(alive, targetUserId);
    });
  }
}

void FriendRequestFlowHelper::ShowConfirmationPopup(engine::Component* owner, const std::string& targetUserId) {
  GeneralPopUpDlgData data;
  data.title = kTitle;
  data.content = WithNumber("ارسال درخواست دوستی {0} سکه هزینه دارد. آیا ادامه می دهید؟", "{0}",
                            GeneralConfig::FriendRequestCoinCost());
  data.okButtonText = "تأیید";
  data.cancelButtonText = "انصراف";
  data.hasCancelButton = true;
  // The popup can outlast its owner. The closure therefore keeps a handle, and OK does nothing
  // once the component is gone.
  data.onOkButtonClick = [owner = engine::Handle<engine::Component>(owner), targetUserId] {
    if (engine::Component* alive = owner.get()) alive->StartCoroutine(SendFriendRequestAndShowPopup(targetUserId));
  };
  ShowPopUp(std::move(data));
}

engine::Routine FriendRequestFlowHelper::SendFriendRequestAndShowPopup(std::string targetUserId) {
  if (targetUserId.empty()) {
    ShowResultPopup(false, "خطا در ارسال درخواست.");
    co_return;
  }
  if (!IsOnline()) {
    ShowResultPopup(false, "اتصال به سرور برقرار نیست.");
    co_return;
  }
  // Read once, so the amount checked against the balance is the same amount subtracted after the
  // wait.
  const int32_t required = GeneralConfig::FriendRequestCoinCost();
  const int32_t current = UserDataManager::Instance().GetCoin();
  if (current < required) {
    ShowInsufficientCoinsPopup(required, current);
    co_return;
  }
  AsyncTask::Outcome<bool> sent;
  co_await AsyncTask::Await<bool>(NakamaFriendsHandler::SendFriendRequestAsync(targetUserId), sent);
  // Two different failures: here the call itself did not complete, while below it completed and
  // the server answered no. Neither costs coins.
  if (!sent.completed()) {
    ShowResultPopup(false, "خطا در ارسال درخواست دوستی.");
    co_return;
  }
  if (!*sent.value) {
    ShowResultPopup(false, "ارسال درخواست دوستی ناموفق بود.");
    co_return;
  }
  UserDataManager& user = UserDataManager::Instance();
  user.SubtractCoin(required);
  // The coin displays are refreshed only where they exist; the bank dialog also needs banking to
  // be active.
  if (CastleScreen* castle = CastleScreen::IfRegistered()) castle->CustomRefreshUI();
  if (BankDlg* bank = BankDlg::Instance(); bank != nullptr && user.GetIsBanking()) bank->RefreshCoin();
  ShowResultPopup(true, "درخواست دوستی ارسال شد.");
}

void FriendRequestFlowHelper::ShowInsufficientCoinsPopup(int32_t requiredCoins, int32_t currentCoins) {
  GeneralPopUpDlgData data;
  data.title = "سکه کافی نیست";
  // Each line has its own placeholder: with a price of 50 and 20 coins, {0} becomes 50 and {1}
  // becomes 20.
  data.content = WithNumber("برای ارسال درخواست دوستی به {0} سکه نیاز دارید.", "{0}", requiredCoins) + "\n" +
                 WithNumber("سکه فعلی شما: {1}", "{1}", currentCoins);
  data.okButtonText = "فروشگاه";
  data.hasCancelButton = false;
  data.onOkButtonClick = [] {
    if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) dialogs->OpenShopDlg("FriendRequest", DialogType::None);
  };
  ShowPopUp(std::move(data));
}

void FriendRequestFlowHelper::ShowResultPopup(bool success, const std::string& message) {
  GeneralPopUpDlgData data;
  // No OK handler is set, so the popup only informs; success changes the title, not the buttons.
  data.title = success ? kTitle : "خطا";
  data.content = message;
  data.hasCancelButton = false;
  ShowPopUp(std::move(data));
}

}  // namespace game
