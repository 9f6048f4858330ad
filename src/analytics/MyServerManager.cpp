// The legacy name uploads.
#include "analytics/MyServerManager.h"

#include <chrono>
#include <future>
#include <utility>

#include "analytics/NetworkConfig.h"
#include "core/DebugUtils.h"
#include "core/LanguageConfig.h"
#include "core/UserDataManager.h"
#include "net/HttpClient.h"
#include "net/HttpResponse.h"
#include "net/Poster.h"

namespace game {

namespace {

// Uploads the castle and cat names, each as a form post to its own address. Both sends go through
// SendName, which drops a name still at its default and otherwise starts the Upload coroutine,
// where the outcome is only logged. The HTTP client is created by the first upload and reused by
// later ones.
constexpr net::Timeout kUploadTimeout = std::chrono::seconds(30);
constexpr std::size_t kUploadWorkers = 1;
constexpr const char* kRecordTag = "GildmereAnalyticsAndroid|";

}  // namespace

MyServerManager::MyServerManager() = default;

MyServerManager::~MyServerManager() = default;

void MyServerManager::Awake() { instance_ = this; }

void MyServerManager::OnDestroy() {
  // Clears the pointer only while it still names this component, so a newer one that has woken
  // since stays current.
  if (instance_.get() == this) instance_.reset();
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
  if (name == LanguageConfig::GetString(defaultNameKey)) return;
  if (url.empty()) {
    DebugUtils::LogError(DebugType::NetWork, "Name upload not sent: no endpoint is set");
    return;
  }
  if (!isActiveAndEnabled()) return;
  // The name "Rose" is posted as the field data with the text "GildmereAnalyticsAndroid|Rose".
  StartCoroutine(Upload(url, {{"data", kRecordTag + name}}));
}

// The parameters are taken by value because the coroutine outlives SendName's call, whose
// temporaries would be gone after the wait.
engine::Routine MyServerManager::Upload(std::string url, net::FormFields fields) {
  if (!http_) http_ = std::make_unique<net::HttpClient>(net::MainThreadPoster(), kUploadWorkers);
  net::RequestOptions options;
  options.timeout = kUploadTimeout;
  std::shared_future<net::HttpResponse> response = http_->PostFormAsync(std::move(url), fields, options);
  const net::HttpResponse result = co_await response;
  if (result.Ok()) {
    DebugUtils::Log(DebugType::NetWork, result.body);
  } else {
    DebugUtils::LogError(DebugType::NetWork, "Name upload failed: " + result.error);
  }
}

}  // namespace game
