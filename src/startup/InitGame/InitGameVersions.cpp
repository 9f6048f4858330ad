// The boot object: the app version checks, against the server's minimum and the legacy
// version rule.
#include "startup/InitGame/InitGame.h"

#include <exception>
#include <future>

#include "legacy/NetworkConfig.h"
#include "core/log/DebugUtils.h"
#include "core/types/DialogType.h"
#include "core/record/UserDataManager.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/system/Application.h"
#include "net/HttpResponse.h"
#include "online/core/NakamaConfig.h"
#include "online/core/NakamaManager.h"
#include "online/core/NakamaRPCUtility.h"
#include "startup/InitGame/InitGameShared.h"
#include "startup/LegacyVersionRule.h"

namespace game {

using namespace boot;

// --- App version against the server ------------------------------------------------------

engine::Routine InitGame::CheckAppVersionOnServer() {
  NakamaManager* manager = NakamaManager::instance();
  // Without a manager there is no client or session to ask with, so the check is skipped.
  if (manager == nullptr) co_return;
  NakamaRPCUtility::AppVersionsAnswer answer;
  std::string failure;
  try {
    std::shared_future<NakamaRPCUtility::AppVersionsAnswer> call =
        NakamaRPCUtility::GetAppVersionsAsync(manager->client, manager->session, false);
    // Waiting on the future rethrows whatever the call threw. The text is kept in failure and
    // handled after the try block.
    answer = co_await call;
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (!failure.empty()) {
    DebugUtils::LogError(DebugType::Other, "Error checking app version: " + failure);
    co_return;
  }
  // An answer that is absent, unsuccessful or without data leads to no dialog.
  if (answer && answer->success && answer->data) {
    CheckAppVersion(answer->data->current_version, answer->data->min_version);
  }
}

void InitGame::CheckAppVersion(const std::string& currentVersionStr, const std::string& minVersionStr) {
  std::vector<int32_t> current;
  std::vector<int32_t> minimum;
  std::vector<int32_t> local;
  try {
    current = ParseVersion(currentVersionStr);
    minimum = ParseVersion(minVersionStr);
    local = ParseVersion(NakamaConfig::GetDefault().ClientVersion);
  } catch (const std::exception& e) {
    DebugUtils::LogError(DebugType::Other, std::string("Error parsing versions: ") + e.what());
    return;
  }
  // The minimum is tested first: a version below it is usually below the current one as well and
  // must get the forced dialog, not the optional one.
  if (IsBelow(local, minimum)) {
    isForceUpdate = true;
    ShowDialogNoArgument(DialogType::ForceUpdateDlg);
  } else if (IsBelow(local, current)) {
    isForceUpdate = false;
    ShowDialogNoArgument(DialogType::UpdateDlg);
  }
}

// --- Legacy version check -----------------------------------------------------------------------

engine::Routine InitGame::ConfirmVersion() {
  // Empty when the app version is not a plain number once its dots are removed; Decide then makes
  // no comparison.
  const std::optional<int32_t> native = LegacyVersionRule::NativeVersion(engine::Application::version());
  const net::HttpResponse answer = co_await Request(NetworkConfig::GetVersionURL(), kHotFixRequestTimeout);
  if (!answer.Ok()) {
    LogHotFixError(answer.error, "ConfirmVersion");
    // A failed request must not block boot, as FetchServiceList waits for this flag.
    CanContinue = true;
    co_return;
  }
  UserDataManager& manager = UserDataManager::Instance();
  const LegacyVersionRule::Outcome outcome = LegacyVersionRule::Decide(native, answer.body, manager.versionData.Version);
  if (outcome.connected) isCanConnectVersionService = true;
  // Saved in the given order, so the last entry is the one that stays in the record. A failed save
  // is logged and does not stop the action below.
  for (int32_t version : outcome.savedVersions) {
    manager.versionData.Version = version;
    try {
      manager.SaveVersion();
    } catch (const std::exception& e) {
      DebugUtils::LogError(DebugType::IO, std::string("The version record could not be saved: ") + e.what());
    }
  }
  // Only Continue sets CanContinue. After either update dialog the hot fix keeps waiting in
  // FetchServiceList until the flag is set elsewhere.
  switch (outcome.action) {
    case LegacyVersionRule::Action::ForceUpdate:
      isForceUpdate = true;
      CreateAndShowDialog(DialogType::ForceUpdateDlg);
      break;
    case LegacyVersionRule::Action::OfferUpdate:
      isForceUpdate = false;
      CreateAndShowDialog(DialogType::UpdateDlg);
      break;
    case LegacyVersionRule::Action::Continue:
      CanContinue = true;
      break;
  }
}

// Creates the dialog before showing it, for the legacy check; the sign-in path uses
// ShowDialogNoArgument.
void InitGame::CreateAndShowDialog(DialogType type) {
  if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) {
    dialogs->CreateDialog(type);
    dialogs->ShowDialog(type, {}, DialogType::None);
  } else {
    DebugUtils::LogError(DebugType::UI, "No dialog manager to show " + DialogTypeName(type));
  }
}

}  // namespace game
