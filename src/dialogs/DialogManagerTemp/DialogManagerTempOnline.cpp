// The dialog manager: the online dialogs and their preconditions: the AI chat companion, the
// tournament, the lucky draw and the global chat with its display-name retry.
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"

#include <algorithm>
#include <utility>

#include "core/text/CompositeFormat.h"
#include "core/config/GeneralConfig.h"
#include "core/config/GeneralPopUpDlgData.h"
#include "core/record/UserDataManager.h"
#include "dialogs/BaseDialog.h"
#include "dialogs/DialogManagerTemp/DialogManagerTempShared.h"
#include "dialogs/QemraPhoneVerifyDlg.h"
#include "dialogs/RenameDlg.h"
#include "engine/system/Debug.h"
#include "online/core/AsyncTask.h"
#include "online/services/NakamaAccountHandler.h"
#include "online/services/NakamaChatbotHandler.h"
#include "online/services/NakamaLuckyDrawHandler.h"

namespace game {

using namespace dialog_manager;

// --- The AI chat companion ---

void DialogManagerTemp::OpenChatBotDlg(const std::string& from, float delayTime) {
  // The config is checked before the connection, so a missing or inactive feature is reported as
  // such even when the player is offline.
  const std::shared_ptr<Config> config = GeneralConfig::GameConfig;
  if (config == nullptr || !config->ChatBot.has_value()) {
    engine::Debug::LogError("ChatBot config is null - cannot open dialog");
    Report("chatbot_open_failed", {{"from", from},
                                   {"reason", "config_null"},
                                   {"config_loaded", BoolText(GeneralConfig::IsGameConfigLoaded)}});
    ShowDialog(DialogType::LostNetworkDlg, {}, DialogType::None);
    return;
  }
  // The player sees the same dialog as for a lost network; only the reason in the event tells the
  // two apart.
  if (!config->ChatBot->is_active) {
    Report("chatbot_open_failed", {{"from", from}, {"reason", "inactive"}, {"is_active", "false"}});
    ShowDialog(DialogType::LostNetworkDlg, {}, DialogType::None);
    return;
  }
  if (RefuseWhenOffline("ChatBot", "chatbot_open_failed", from, DialogType::None)) return;
  // The handle is resolved after the delay, so a manager destroyed meanwhile starts no coroutine.
  engine::Handle<DialogManagerTemp> self(this);
  AfterDelay(delayTime, [self, from] {
    if (DialogManagerTemp* manager = self.get()) manager->StartCoroutine(manager->RefreshAndOpenChatBot(from));
  });
}

// Takes the origin by value, because the coroutine goes on after the caller's string may be gone.
// The other coroutines here that need an origin do the same.
engine::Routine DialogManagerTemp::RefreshAndOpenChatBot(std::string from) {
  // The cover stays up through the server call, so both the failure path and the result path below
  // must close it.
  ShowDialog(DialogType::LoadingDlg, {}, DialogType::None);
  AsyncTask::Outcome<bool> refreshed;
  co_await AsyncTask::Await(NakamaChatbotHandler::Instance()->RefreshChatStatusAsync(), refreshed);
  // Covers a failed call as well as an answer that could not be read. The value may be read only
  // after this test.
  if (!refreshed.completed()) {
    engine::Debug::LogError("ChatBot: Exception in RefreshAndOpenChatBot: " + refreshed.error);
    CloseLoading();
    ShowDialog(DialogType::LostNetworkDlg, {}, DialogType::None);
    Report("chatbot_open_failed", {{"from", from}, {"reason", "exception"}, {"error", refreshed.error}});
    co_return;
  }
  CloseLoading();
  // A completed call can still answer false, which is reported as refresh_failed, apart from the
  // exception case above.
  if (*refreshed.value) {
    ShowDialog(DialogType::ChatBotDlg, from, DialogType::None);
    CancelBothMasks();
    Report("chatbot_opened_successfully", {{"from", from}});
  } else {
    ShowDialog(DialogType::LostNetworkDlg, {}, DialogType::None);
    Report("chatbot_open_failed",
           {{"from", from}, {"reason", "refresh_failed"}, {"error", "Failed to refresh chat status"}});
  }
}

// --- Tournament ---

void DialogManagerTemp::OpenTournamentDlg(const std::string& from, float delayTime) {
  // The empty event id means a refusal here shows the dialog without sending an event.
  if (RefuseWhenOffline("Tournament dialog", "", from, DialogType::None)) return;
  engine::Handle<DialogManagerTemp> self(this);
  AfterDelay(delayTime, [self, from] {
    if (DialogManagerTemp* manager = self.get()) manager->StartCoroutine(manager->CheckTournamentPreconditions(from));
  });
}

engine::Routine DialogManagerTemp::CheckTournamentPreconditions(std::string from) {
  // With the link check switched off there is no server call to wait for, so the tournament opens
  // without the loading cover.
  if (IsPublisherLinkCheckSkipped()) {
    OpenTournamentDlgInternal(from);
    co_return;
  }
  ShowDialog(DialogType::LoadingDlg, {}, DialogType::None);
  AsyncTask::Outcome<bool> linked;
  co_await AsyncTask::Await(QemraPhoneVerifyDlg::IsQemraMessengerLinkedAsync(), linked);
  if (!linked.completed()) {
    engine::Debug::LogError(FailureLine(linked, "[DialogManagerTemp] Error checking Qemra linking for tournament: ",
                                        "[DialogManagerTemp] Error getting Qemra linking result for tournament: "));
    CloseLoading();
    ShowDialog(DialogType::LostNetworkDlg, {}, DialogType::None);
    co_return;
  }
  CloseLoading();
  // Not linked is no error: the player is sent to phone verification. Nothing here retries the
  // tournament afterwards, unlike the global chat.
  if (*linked.value) {
    OpenTournamentDlgInternal(from);
  } else {
    ShowQemraPhoneVerify();
  }
}

void DialogManagerTemp::OpenTournamentDlgInternal(const std::string& from) {
  // The banner is taken out of the stack before the tournament shows.
  ForceHideDialogFromStack(DialogType::TournamentBannerDlg);
  CreateDialog(DialogType::TournamentDlg);
  ShowDialog(DialogType::TournamentDlg, from, DialogType::None);
  CancelBothMasks();
}

// --- Lucky draw ---

void DialogManagerTemp::OpenLuckyDrawDlg(float delayTime) {
  // These are the same two checks as in RefuseWhenOffline, with their own log lines and no
  // analytics.
  if (!HasInternet()) {
    engine::Debug::LogWarning("[DialogManagerTemp] OpenLuckyDrawDlg — no internet");
    ShowDialog(DialogType::LostNetworkDlg, {}, DialogType::None);
    return;
  }
  if (!IsServerConnected()) {
    engine::Debug::LogWarning("[DialogManagerTemp] OpenLuckyDrawDlg — Nakama not connected");
    ShowDialog(DialogType::LostNetworkDlg, {}, DialogType::None);
    return;
  }
  engine::Handle<DialogManagerTemp> self(this);
  AfterDelay(delayTime, [self] {
    if (DialogManagerTemp* manager = self.get()) manager->StartCoroutine(manager->CheckLuckyDrawPreconditions());
  });
}

// Runs up to two server calls in order: the link check, which the config can switch off, then the
// query for an active draw. A failure in either ends with LostNetworkDlg.
engine::Routine DialogManagerTemp::CheckLuckyDrawPreconditions() {
  if (!IsPublisherLinkCheckSkipped()) {
    ShowDialog(DialogType::LoadingDlg, {}, DialogType::None);
    AsyncTask::Outcome<bool> linked;
    co_await AsyncTask::Await(QemraPhoneVerifyDlg::IsQemraMessengerLinkedAsync(), linked);
    if (!linked.completed()) {
      engine::Debug::LogError(FailureLine(linked, "[DialogManagerTemp] OpenLuckyDrawDlg — Qemra/SSO check failed: ",
                                          "[DialogManagerTemp] OpenLuckyDrawDlg — Qemra link result error: "));
      CloseLoading();
      ShowDialog(DialogType::LostNetworkDlg, {}, DialogType::None);
      co_return;
    }
    // Passes false, unlike the other closes in these coroutines, since the draw query still
    // follows for a linked player.
    CloseLoading(false);
    if (!*linked.value) {
      ShowQemraPhoneVerify();
      co_return;
    }
  }
  // The loading cover is not up during this call: it was either closed just above or never shown.
  AsyncTask::Outcome<std::shared_ptr<NakamaLuckyDrawHandler::Response>> draw;
  co_await AsyncTask::Await(NakamaLuckyDrawHandler::GetLastActiveLuckyDrawAsync(false), draw);
  if (!draw.completed()) {
    const std::string line =
        FailureLine(draw, "[DialogManagerTemp] OpenLuckyDrawDlg — GetLastActiveLuckyDrawAsync failed: ",
                    "[DialogManagerTemp] OpenLuckyDrawDlg — fetch result error: ");
    // A failed call is logged as a warning and an unreadable result as an error; the player gets
    // the same dialog for both.
    if (draw.state == decltype(draw)::State::Faulted) {
      engine::Debug::LogWarning(line);
    } else {
      engine::Debug::LogError(line);
    }
    ShowDialog(DialogType::LostNetworkDlg, {}, DialogType::None);
    co_return;
  }
  if (NakamaLuckyDrawHandler::ShouldShowNoActiveLuckyDrawPopup(*draw.value)) {
    ShowNoActiveLuckyDrawPopup();
  } else {
    OpenLuckyDrawDlgInternal();
  }
}

// Common last step of the checked opening and the castle's opening, so it makes no checks of its
// own.
void DialogManagerTemp::OpenLuckyDrawDlgInternal() {
  CreateDialog(DialogType::LuckyDrawDlg);
  ShowDialog(DialogType::LuckyDrawDlg, {}, DialogType::None);
  CancelBothMasks();
}

// The texts are fixed here and do not come from LanguageConfig.
void DialogManagerTemp::ShowNoActiveLuckyDrawPopup() {
  auto data = std::make_shared<GeneralPopUpDlgData>();
  data->hasCancelButton = false;
  data->title = "قرعه  کشی";
  data->content = "در حال حاضر  فعالی وجود ندارد. لطفاً بعداً مراجعه کنید.";
  data->okButtonText = "باشه";
  ShowDialog(DialogType::GeneralPopUpDlg, data, DialogType::None);
}

// Tests only the server connection and skips the link check and the draw query. A refusal is
// silent.
void DialogManagerTemp::OpenCastleLuckyDrawDlg(float delayTime) {
  if (!IsServerConnected()) return;
  engine::Handle<DialogManagerTemp> self(this);
  AfterDelay(delayTime, [self] {
    DialogManagerTemp* manager = self.get();
    if (manager == nullptr) return;
    // Marked when the dialog is about to open, not when it is requested, so a manager that is gone
    // before the delay ends does not use up the day's showing.
    NakamaLuckyDrawHandler::MarkCastleLuckyDrawShownToday();
    manager->OpenLuckyDrawDlgInternal();
  });
}

// --- Global chat ---

void DialogManagerTemp::OpenGlobalChatDlg(const std::string& from, float delayTime) {
  if (RefuseWhenOffline("Global Chat", "globalchat_open_failed", from, DialogType::None)) return;
  engine::Handle<DialogManagerTemp> self(this);
  AfterDelay(delayTime, [self, from] {
    if (DialogManagerTemp* manager = self.get()) manager->StartCoroutine(manager->CheckGlobalChatPreconditions(from));
  });
}

// Checks the level, the messenger link and the display name in that order, and stops at the first
// that fails. The retries start it again from the top, so each attempt repeats the checks.
engine::Routine DialogManagerTemp::CheckGlobalChatPreconditions(std::string from) {
  const int32_t level = UserDataManager::Instance().GetProgress();
  // Level 10 passes and level 9 is refused. The test comes before the loading cover is shown, so
  // this exit has no cover to close.
  if (level < kGlobalChatLevel) {
    engine::Debug::LogWarning(
        CompositeFormat::Apply("[DialogManagerTemp] User level {0} is below required level 10", {std::to_string(level)})
            .value_or(""));
    ShowLevelRequirementDialog();
    Report("globalchat_open_failed",
           {{"from", from}, {"reason", "level_requirement_failed"}, {"user_level", std::to_string(level)}});
    co_return;
  }
  // A retry can start from the name being saved while the rename dialog is still open, so it is
  // closed before the cover appears.
  if (IsOpen(DialogType::RenameDlg)) CloseDialog(DialogType::RenameDlg, false, true);
  ShowDialog(DialogType::LoadingDlg, {}, DialogType::None);

  if (!IsPublisherLinkCheckSkipped()) {
    AsyncTask::Outcome<bool> linked;
    co_await AsyncTask::Await(QemraPhoneVerifyDlg::IsQemraMessengerLinkedAsync(), linked);
    if (!linked.completed()) {
      engine::Debug::LogError(FailureLine(linked, "[DialogManagerTemp] Error checking Qemra linking: ",
                                          "[DialogManagerTemp] Error getting Qemra linking result: "));
      CloseLoading();
      ShowDialog(DialogType::LostNetworkDlg, {}, DialogType::None);
      co_return;
    }
    if (!*linked.value) {
      engine::Debug::LogWarning("[DialogManagerTemp] Qemra Messenger not linked - opening QemraPhoneVerifyDlg");
      CloseLoading();
      ShowQemraPhoneVerify();
      // Started after the verify dialog is requested; it waits for that dialog to go and then asks
      // for the link again.
      StartCoroutine(RetryGlobalChatAfterDialogClose(from, DialogType::QemraPhoneVerifyDlg));
      Report("globalchat_open_failed", {{"from", from}, {"reason", "qemra_not_linked"}});
      co_return;
    }
  }

  std::optional<std::string> displayName;
  NakamaAccountHandler* account = NakamaAccountHandler::Instance();
  // A cached name saves the server call; an empty cache counts as no answer and the server is
  // asked.
  if (account != nullptr && !account->cachedDisplayName.empty()) {
    displayName = account->cachedDisplayName;
  } else {
    AsyncTask::Outcome<std::optional<std::string>> fetched;
    if (account != nullptr) {
      co_await AsyncTask::Await(account->GetDisplayNameAsync(), fetched);
    } else {
      // A missing account service is written as a failed outcome, so the failure branch below
      // handles it like a failed call.
      fetched.state = decltype(fetched)::State::Faulted;
      fetched.error = "no account service";
    }
    if (!fetched.completed()) {
      engine::Debug::LogError(FailureLine(fetched, "[DialogManagerTemp] Error checking display name: ",
                                          "[DialogManagerTemp] Error getting display name result: "));
      CloseLoading();
      ShowDialog(DialogType::LostNetworkDlg, {}, DialogType::None);
      co_return;
    }
    // May hold no name or an empty one. Both are valid answers and lead to the rename dialog.
    displayName = *fetched.value;
  }

  if (displayName.has_value() && !displayName->empty()) {
    CloseLoading();
    CloseAllDialogs();
    // The chat is requested one frame after the others were told to close, not in the same frame.
    co_await engine::NextFrame{};
    // The chat is opening, so the waiting retry is dropped; a later name change must not start the
    // checks again.
    _globalChatRetryFrom.clear();
    _globalChatRetryHandled = false;
    StopWatchingDisplayName();
    Report("globalchat_opened_successfully", {{"from", from}});
    CancelBothMasks();
    ShowDialog(DialogType::GlobalChatDlg, from, DialogType::None);
    co_return;
  }

  engine::Debug::LogWarning("[DialogManagerTemp] Display name not set - opening RenameDlg");
  CloseLoading();
  // The retry state and the subscription are set before the rename dialog shows, so a name saved
  // there finds them ready.
  _globalChatRetryHandled = false;
  _globalChatRetryFrom = from;
  WatchDisplayName();
  ShowDialog(DialogType::RenameDlg, RenameDlg::DisplayNameType, DialogType::None);
  // Two paths watch the rename dialog: the subscription starts the retry when a name is saved, and
  // this coroutine cleans up when the dialog closes without one.
  StartCoroutine(RetryGlobalChatAfterRenameDlgClose());
  // Sent even though a retry may follow, so one request can give a failed event and later a
  // successful one.
  Report("globalchat_open_failed", {{"from", from}, {"reason", "display_name_missing"}});
}

void DialogManagerTemp::ShowLevelRequirementDialog() {
  auto data = std::make_shared<GeneralPopUpDlgData>();
  data->hasCancelButton = false;
  data->title = "نیاز به سطح";
  data->content = "برای استفاده از چت عمومی باید حداقل سطح ۱۰ باشید.";
  ShowDialog(DialogType::GeneralPopUpDlg, data, DialogType::None);
}

// A dialog counts as up when it is open or waits in ReturnDialogStack under another. The handle is
// tested before its type is read, as an entry's dialog may be gone.
bool DialogManagerTemp::IsStillUp(DialogType type) const {
  if (IsOpen(type)) return true;
  // Covered by a dialog of its own (an error pop-up, the loading cover): still in use.
  return std::any_of(ReturnDialogStack.begin(), ReturnDialogStack.end(),
                     [type](const engine::Handle<BaseDialog>& d) { return d && d->type == type; });
}

engine::Routine DialogManagerTemp::RetryGlobalChatAfterDialogClose(std::string from, DialogType dialogType) {
  // The first frame is waited out before looking, so that the dialog just requested has time to
  // come up; otherwise the loop could end at once.
  co_await engine::NextFrame{};
  while (IsDialogShowing() && IsStillUp(dialogType)) co_await engine::NextFrame{};
  AsyncTask::Outcome<bool> linked;
  co_await AsyncTask::Await(QemraPhoneVerifyDlg::IsQemraMessengerLinkedAsync(), linked);
  // Only an unreadable result is logged. A failed call, or a player who is still not linked, ends
  // the retry quietly.
  if (linked.state == decltype(linked)::State::Unreadable) {
    engine::Debug::LogError("[DialogManagerTemp] Error getting Qemra linking result after dialog close: " +
                            linked.error);
    co_return;
  }
  // Runs the whole check again, level included, with the original origin.
  if (linked.completed() && *linked.value) co_await CheckGlobalChatPreconditions(from);
}

engine::Routine DialogManagerTemp::RetryGlobalChatAfterRenameDlgClose() {
  co_await engine::NextFrame{};
  while (IsDialogShowing() && IsStillUp(DialogType::RenameDlg)) co_await engine::NextFrame{};
  // A saved name has already taken over the retry, so its state is left alone. Otherwise the
  // player left without a name and the wait is undone.
  if (_globalChatRetryHandled) co_return;
  StopWatchingDisplayName();
  _globalChatRetryFrom.clear();
  _globalChatRetryHandled = false;
}

void DialogManagerTemp::OnDisplayNameChangedForRetry(const std::string& newDisplayName) {
  // Acts only while an opening waits, on a name that is not empty, and only once for each wait.
  if (_globalChatRetryFrom.empty() || newDisplayName.empty() || _globalChatRetryHandled) return;
  // Set before the checks start, so that a second save cannot start them twice and the rename
  // coroutine knows not to clean up.
  _globalChatRetryHandled = true;
  // Takes the origin and empties the field in one step, which also marks that no opening is
  // waiting.
  const std::string from = std::exchange(_globalChatRetryFrom, {});
  StopWatchingDisplayName();
  StartCoroutine(CheckGlobalChatPreconditions(from));
}

void DialogManagerTemp::WatchDisplayName() {
  // One subscription at most, however many openings waited.
  StopWatchingDisplayName();
  // The event belongs to the class RenameDlg, not to one dialog, and can outlive this manager;
  // through the handle a late call does nothing.
  engine::Handle<DialogManagerTemp> self(this);
  displayNameToken_ = RenameDlg::DisplayNameSaved.Add([self](const std::string& name) {
    if (DialogManagerTemp* manager = self.get()) manager->OnDisplayNameChangedForRetry(name);
  });
}

void DialogManagerTemp::StopWatchingDisplayName() {
  // Zero means no subscription, so this can be called repeatedly and before any was made.
  if (displayNameToken_ == 0) return;
  RenameDlg::DisplayNameSaved.Remove(displayNameToken_);
  displayNameToken_ = 0;
}

}  // namespace game
