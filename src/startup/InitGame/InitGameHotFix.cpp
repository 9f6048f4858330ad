// The boot object: the hot-fix download of asset bundles from the update service.
#include "startup/InitGame/InitGame.h"

#include <exception>
#include <future>
#include <system_error>
#include <utility>

#include "core/log/DebugUtils.h"
#include "core/text/LanguageConfig.h"
#include "core/text/LocalizationText.h"
#include "core/text/UIPersianUtils.h"
#include "core/record/UserDataManager.h"
#include "engine/system/Application.h"
#include "engine/system/AssetBundle.h"
#include "engine/loop/Time.h"
#include "engine/ui/Slider.h"
#include "net/BundleName.h"
#include "net/HttpClient.h"
#include "net/HttpResponse.h"
#include "startup/InitGame/InitGameShared.h"

namespace game {

using namespace boot;

// --- Hot-fix download ---------------------------------------------------------------------------

std::string InitGame::BundleFolder() { return DataFolder() + "/AB"; }

// Cuts at the first dot, so "ui/shop.ab" gives "ui/shop.ab.manifest". A name without a dot is
// taken whole: "luainfo" gives "luainfo.ab.manifest".
std::string InitGame::ManifestName(std::string_view bundleName) {
  return std::string(bundleName.substr(0, bundleName.find('.'))) + ".ab.manifest";
}

// For small answers that are read from memory, such as the version and the bundle list. Bundle
// files go through DownloadResourceCortine, which writes to disk.
std::shared_future<net::HttpResponse> InitGame::Request(const std::string& url, net::Timeout timeout) {
  net::RequestOptions options;
  options.timeout = timeout;
  return Http().GetAsync(url, options);
}

// Used in the middle of download and unpack steps: a failed save is logged and the step carries on
// with the flags as they stand in memory.
void InitGame::SaveRecordQuietly() {
  try {
    UserDataManager::Instance().Save(false);
  } catch (const std::exception& e) {
    DebugUtils::LogError(DebugType::IO, std::string("The player record could not be saved: ") + e.what());
  }
}

// The flag does two jobs: DownloadOne turns it into ok = false, which ends the caller's loop, and
// StartAsyncLoad stops waiting for the file count, so boot goes on with what is on disk.
void InitGame::FailHotFix(const std::string& why) {
  DebugUtils::LogError(DebugType::NetWork, "Hot-fix download stopped: " + why);
  hotFixFailed_ = true;
}

engine::Routine InitGame::HotFixLoad() {
  const std::string folder = DataFolder();
  std::error_code ec;
  if (UserDataManager::Instance().userData().isDownloadAB) {
    if (std::filesystem::exists(BundleFolder() + "/" + std::string(kBundleList), ec)) {
      // A list on disk can be compared with the served one, so just the differences are fetched.
      hotFixDownLoadCoroutine = StartCoroutine(LoadServerManifest());
    } else {
      // Without a list there is nothing to compare with, so the whole set is fetched.
      hotFixDownLoadCoroutine = StartCoroutine(DownLoadAssetBundle());
    }
  } else {
    EnsureFolder(folder + "/Lua");
    EnsureFolder(folder + "/Level");
    if (!std::filesystem::exists(BundleFolder(), ec)) {
      EnsureFolder(BundleFolder());
      hotFixDownLoadCoroutine = StartCoroutine(DownLoadAssetBundle());
    }
  }
  co_await engine::NextFrame{};
}

// Leaves list filled only when the service offers another version and a usable bundle list. An
// empty list tells the caller to stop at once, since any hand-over to StartLoadingData has been
// made here. The referenced optional must outlive the routine; both callers keep it in their own
// frame and await this.
engine::Routine InitGame::FetchServiceList(int framesBeforeList, std::optional<engine::AssetBundleManifest>& list) {
  list.reset();
  net::HttpResponse answer = co_await Request(serverPath + "/AB/version.ab", kHotFixRequestTimeout);
  if (!answer.Ok()) {
    LogHotFixError(answer.error, "HotFixGetData");
    co_return;
  }
  isHotFixConnected = true;
  // ConfirmVersion sets CanContinue when its request fails or its rule says to continue. Until
  // then the hot fix holds here, for example behind an update dialog.
  co_await engine::WaitUntil{[this] { return CanContinue; }};
  isHotFix = true;
  std::string error;
  const std::optional<engine::AssetBundle> versionBundle = engine::AssetBundle::LoadFromMemory(answer.body, error);
  const std::optional<std::string> served =
      versionBundle ? versionBundle->LoadTextAsset("version") : std::optional<std::string>();
  // The texts must match exactly. A version bundle that cannot be read ends the hot fix, while a
  // readable one without a "version" text counts as different and goes on to the list.
  if (!versionBundle || served == engine::Application::version()) {
    StartLoadingData();
    co_return;
  }
  if (framesBeforeList > 0) co_await engine::WaitFrames{framesBeforeList};

  answer = co_await Request(serverPath + "/AB/" + std::string(kBundleList), kHotFixRequestTimeout);
  isHotFixConnected = true;
  co_await engine::WaitUntil{[this] { return CanContinue; }};
  isHotFix = true;
  if (!answer.Ok()) {
    LogHotFixError(answer.error, "HotFixGetData");
    StartLoadingData();
    co_return;
  }
  std::optional<engine::AssetBundleManifest> fetched = ManifestOf(engine::AssetBundle::LoadFromMemory(answer.body, error));
  if (!fetched) {
    StartLoadingData();
    co_return;
  }
  std::string refused;
  if (!AllSafeNames(fetched->GetAllAssetBundles(), refused)) {
    // One bad name makes the whole list untrustworthy; nothing is written.
    DebugUtils::LogError(DebugType::NetWork, "Hot-fix bundle list refused: unsafe name \"" + refused + "\"");
    StartLoadingData();
    co_return;
  }
  // Assigned last, so every earlier return leaves the caller with an empty list.
  list = std::move(fetched);
}

// Fetches one file and waits for it. finishDownload is a single shared flag, so downloads made
// through here must run one after another. The flag is cleared before the start because a refused
// name sets it without any request.
engine::Routine InitGame::DownloadOne(std::string name, bool& ok) {
  finishDownload = false;
  StartCoroutine(DownloadResourceCortine(serverPath, name, BundleFolder()));
  co_await engine::WaitUntil{[this] { return finishDownload; }};
  ok = !hotFixFailed_;
}

engine::Routine InitGame::DownloadBundleAndManifest(std::string name, bool& ok) {
  co_await DownloadOne(name, ok);
  // The manifest is skipped once the bundle has failed; ok then still holds false for the caller.
  if (ok) co_await DownloadOne(ManifestName(name), ok);
}

engine::Routine InitGame::DownLoadAssetBundle() {
  std::optional<engine::AssetBundleManifest> list;
  co_await FetchServiceList(0, list);
  if (!list) co_return;

  UserDataManager& manager = UserDataManager::Instance();
  // Saved before the first file is fetched, so a boot that breaks off midway leaves the level
  // unpacking marked as due. UnloadLevelInfo sets it back to true.
  manager.userData().isUnloadAB = false;
  SaveRecordQuietly();
  const std::vector<std::string> names = list->GetAllAssetBundles();
  getHotfixNumberFinished = true;
  // Two files for each bundle, itself and its manifest, plus the list and the list's manifest: 10
  // names give 22. DownloadResourceCortine adds one for each file that arrives.
  hotFixResTotal = 2 * static_cast<int32_t>(names.size()) + 2;
  bool ok = true;
  for (const std::string& name : names) {
    co_await DownloadBundleAndManifest(name, ok);
    if (!ok) co_return;
  }
  // The list goes last, so a list on disk never names a bundle that did not arrive.
  co_await DownloadOne(std::string(kBundleList), ok);
  if (!ok) co_return;
  // Started without waiting for its end: unpacking begins a frame later, and the count reaches the
  // total when this file lands. If it fails, FailHotFix releases StartAsyncLoad instead.
  StartCoroutine(DownloadResourceCortine(serverPath, std::string(kBundleListManifest), BundleFolder()));
  co_await engine::NextFrame{};

  WriteLuaFile();
  StartCoroutine(UnloadLevelInfo());
  // Reached only with the list on disk. On a later boot HotFixLoad reads this flag and compares
  // lists instead of fetching everything.
  if (!manager.userData().isDownloadAB) {
    manager.userData().isDownloadAB = true;
    SaveRecordQuietly();
  }
}

engine::Routine InitGame::DownloadResourceCortine(std::string AssetsHost, std::string AssetName,
                                                  std::string saveLocalPath) {
  // The name becomes part of a local path, so it is checked before any request is sent. The
  // refusal also sets finishDownload, or DownloadOne would wait for ever.
  const std::optional<std::filesystem::path> target = net::BundlePath(saveLocalPath, AssetName);
  if (!target) {
    FailHotFix("refused bundle name \"" + AssetName + "\"");
    finishDownload = true;
    co_return;
  }
  net::RequestOptions options;
  options.timeout = kHotFixFileTimeout;
  const net::HttpResponse answer = co_await Http().DownloadToFileAsync(AssetsHost + "/AB/" + AssetName, *target, options);
  // Set for success and failure alike. No co_await lies between this and FailHotFix, so
  // DownloadOne sees the failure flag when it resumes.
  finishDownload = true;
  if (!answer.Ok()) {
    FailHotFix(AssetName + ": " + answer.error);
    co_return;
  }
  ++hotFixResCount;
}

void InitGame::StartAsyncLoad() {
  // Loading starts once, when all counted files are in or the hot fix has failed. With 21 of 22
  // files it waits; with a total of 0 it passes at once.
  if (isStartLoad || (hotFixResCount < hotFixResTotal && !hotFixFailed_)) return;
  isStartLoad = true;
  if (loadingBar) loadingBar->SetValue(kLoadingBarStart);
  StartLoadingData();
}

void InitGame::UpdateSlider() {
  // Past this check the count is below the total, so the total is above zero and the division
  // further down is valid.
  if (!isHotFix || isStartLoad || hotFixResCount >= hotFixResTotal || !getHotfixNumberFinished) return;
  const float dt = engine::Time::deltaTime();
  hotFixStoptimer += dt;
  if (LocalizationText* label = slideText.get()) {
    label->KeyString.clear();
    label->SetText(UIPersianUtils::ToPersian(LanguageConfig::GetString(kUpdatingKey) + "(" +
                                              std::to_string(hotFixResCount) + "/" +
                                              std::to_string(hotFixResTotal) + ")"));
  }
  hotFixtimer += dt;
  const float target = static_cast<float>(hotFixResCount) / static_cast<float>(hotFixResTotal);
  if (!loadingBar) return;
  const float bar = loadingBar->value();
  // Once the bar has caught up, the timer restarts, the step below becomes zero and the bar rests
  // until another file arrives.
  if (bar >= target) hotFixtimer = 0.0f;
  // Aims 0.1 past the target so that the bar can cross it and trigger the reset above. With bar
  // 0.2, 5 of 10 files and a timer of 2.5 the factor is 0.5, and the bar moves to 0.2 + (0.6 -
  // 0.2) * 0.5 = 0.4.
  loadingBar->SetValue(bar + (target + 0.1f - bar) * std::clamp(hotFixtimer / 5.0f, 0.0f, 1.0f));
}

}  // namespace game
