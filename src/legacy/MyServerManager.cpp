// The legacy name uploads.
#include "legacy/MyServerManager.h"

#include <chrono>
#include <future>
#include <utility>

#include "legacy/NetworkConfig.h"
#include "core/log/DebugUtils.h"
#include "core/log/FormUpload.h"
#include "core/text/LanguageConfig.h"
#include "core/record/UserDataManager.h"
#include "net/HttpResponse.h"

namespace game {

namespace {

// Posts the player's castle or cat name to that name's own configured address. Both public senders
// read the name from the user record, so the record must already hold the new name when they are
// called. SendName then drops the request unless the name, the address and the component's state
// all pass, and starts Upload, a coroutine that waits for the answer and logs it.
constexpr net::Timeout kUploadTimeout = std::chrono::seconds(30);
constexpr const char* kRecordTag = "GildmereAnalyticsAndroid|";

}  // namespace

MyServerManager::MyServerManager() = default;

MyServerManager::~MyServerManager() = default;

void MyServerManager::Awake() { ClaimInstance(); }

void MyServerManager::OnDestroy() {
  ReleaseInstance();
}

void MyServerManager::SendCastleNameData() {
  SendName(UserDataManager::Instance().userData().castleName, "RenameDlg_CastlesDefaultName",
           NetworkConfig::AnalyticsCastltNameDataAddress());
}

void MyServerManager::SendCatNameData() {
  SendName(UserDataManager::Instance().userData().catName, "RenameDlg_CatDefaultName",
           NetworkConfig::AnalyticsCatNameDataAddress());
}

void MyServerManager::SendName(const std::string& name, const char* defaultNameKey, const std::string& url) {
  // An unchanged default name leaves before the address is looked at, so it logs nothing even when
  // no endpoint is set.
  if (name == LanguageConfig::GetString(defaultNameKey)) return;
  // Logged here because CheckUploadAddress refuses an empty address silently.
  if (url.empty()) {
    DebugUtils::LogError(DebugType::NetWork, "Name upload not sent: no endpoint is set");
    return;
  }
  if (!NetworkConfig::CheckUploadAddress(url, "Name upload")) return;
  if (!isActiveAndEnabled()) return;
  StartCoroutine(Upload(url, {{"data", kRecordTag + name}}));
}

engine::Routine MyServerManager::Upload(std::string url, net::FormFields fields) {
  const net::HttpResponse result = co_await FormUpload::Post(std::move(url), fields, kUploadTimeout);
  if (result.Ok()) {
    DebugUtils::Log(DebugType::NetWork, result.body);
  } else {
    DebugUtils::LogError(DebugType::NetWork, "Name upload failed: " + result.error);
  }
}

}  // namespace game
