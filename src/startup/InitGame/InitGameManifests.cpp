// The boot object: the server manifest, the check for missing files, the level info and the
// Lua files the hot fix brings.
#include "startup/InitGame/InitGame.h"

#include <system_error>

#include "core/log/DebugUtils.h"
#include "core/record/UserDataManager.h"
#include "engine/system/AssetBundle.h"
#include "engine/system/AtomicFile.h"
#include "net/BundleName.h"
#include "startup/InitGame/InitGameShared.h"

namespace game {

using namespace boot;

// --- Manifests ------------------------------------------------------------------------------

engine::Routine InitGame::LoadServerManifest() {
  std::optional<engine::AssetBundleManifest> list;
  co_await FetchServiceList(1, list);
  if (!list) co_return;

  std::string error;
  const std::string localListPath = BundleFolder() + "/" + std::string(kBundleList);
  std::optional<engine::AssetBundleManifest> local = ManifestOf(engine::AssetBundle::LoadFromFile(localListPath, error));
  if (!local) {
    DebugUtils::LogError(DebugType::IO, "Local bundle list unreadable, every bundle is fetched again: " + error);
    // An empty manifest stands in for the unreadable one: nothing is listed for deletion and every
    // served bundle for download.
    local.emplace();
  }
  // Keyed by hash so that changed content shows up under an unchanged name. If "shop.ab" has hash
  // a1 here and b2 on the service, it lands in both lists: the old file is deleted and the new one
  // fetched.
  const std::map<std::string, std::string> serverByHash = ByHash(*list);
  const std::map<std::string, std::string> localByHash = ByHash(*local);
  deleteABName.clear();
  downloadABName.clear();
  for (const auto& [hash, name] : localByHash) {
    if (!serverByHash.contains(hash)) deleteABName.push_back(name);
  }
  for (const auto& [hash, name] : serverByHash) {
    if (!localByHash.contains(hash)) downloadABName.push_back(name);
  }
  std::string refused;
  // These names come from the file on disk and are about to become paths to delete. The served
  // names were already checked in FetchServiceList.
  if (!AllSafeNames(deleteABName, refused)) {
    DebugUtils::LogError(DebugType::IO, "Local bundle list refused: unsafe name \"" + refused + "\"");
    StartLoadingData();
    co_return;
  }

  const bool nothingChanged = deleteABName.empty() && downloadABName.empty();
  if (nothingChanged) {
    // With equal lists the files themselves may still be missing. JudgeLackOfFile then sets the
    // total, and both loops below have nothing to do.
    StartCoroutine(JudgeLackOfFile());
  } else {
    getHotfixNumberFinished = true;
    // A deletion counts as two files, just like a download: 3 deleted and 4 downloaded bundles
    // give 2 * 7 + 2 = 16.
    hotFixResTotal = 2 * static_cast<int32_t>(deleteABName.size() + downloadABName.size()) + 2;
  }
  // Deletion has to come before the downloads: a changed bundle stands in both lists under one
  // name, and the reverse order would remove the file just fetched.
  for (const std::string& name : deleteABName) {
    for (const std::string& file : {name, name + ".manifest"}) {
      if (const auto path = net::BundlePath(BundleFolder(), file)) {
        std::error_code ec;
        std::filesystem::remove(*path, ec);
      }
    }
    // Added even if a file was absent or could not be removed; otherwise the count would stay
    // short of the total and StartAsyncLoad would keep waiting.
    hotFixResCount += 2;
  }
  bool ok = true;
  for (const std::string& name : downloadABName) {
    co_await DownloadBundleAndManifest(name, ok);
    if (!ok) co_return;
    if (name == kLuaUnpackTrigger) WriteLuaFile();
  }
  UserDataManager& manager = UserDataManager::Instance();
  if (nothingChanged) {
    // The flag is still false when an earlier unpacking did not finish, so it is made up for here
    // although no bundle changed.
    if (!manager.userData().isUnloadAB) StartCoroutine(UnloadLevelInfo());
    co_return;
  }
  // Cleared before the new list arrives. If boot stops after that, the next one finds equal lists
  // but still sees that the levels must be unpacked.
  manager.userData().isUnloadAB = false;
  SaveRecordQuietly();
  // The list is replaced after all bundles are in. A download that fails earlier leaves the old
  // list, so the next comparison finds the differences again.
  co_await DownloadOne(std::string(kBundleList), ok);
  if (!ok) co_return;
  co_await DownloadOne(std::string(kBundleListManifest), ok);
  if (!ok) co_return;
  StartCoroutine(UnloadLevelInfo());
}

// Compares the local list with the files on disk and fetches those that are absent. An unreadable
// list is logged and treated as nothing missing.
engine::Routine InitGame::JudgeLackOfFile() {
  co_await engine::NextFrame{};
  std::string error;
  const std::optional<engine::AssetBundleManifest> local =
      ManifestOf(engine::AssetBundle::LoadFromFile(BundleFolder() + "/" + std::string(kBundleList), error));
  std::vector<std::string> missing;
  if (local) {
    for (const std::string& name : local->GetAllAssetBundles()) {
      std::error_code ec;
      if (!std::filesystem::exists(BundleFolder() + "/" + name, ec)) missing.push_back(name);
    }
  } else {
    DebugUtils::LogError(DebugType::IO, "Local bundle list unreadable: " + error);
  }
  std::string refused;
  if (!AllSafeNames(missing, refused)) {
    FailHotFix("unsafe name \"" + refused + "\" in the local bundle list");
    co_return;
  }
  // The list itself is not fetched again, so nothing is added to the two files per bundle: 3
  // missing bundles give 6. With none missing the total is 0, which lets StartAsyncLoad pass.
  hotFixResTotal = 2 * static_cast<int32_t>(missing.size());
  getHotfixNumberFinished = true;
  bool ok = true;
  for (const std::string& name : missing) {
    co_await DownloadBundleAndManifest(name, ok);
    if (!ok) co_return;
  }
}

// Replaces the files in the Level folder with the text assets of the level bundle. isUnloadAB
// turns true only if the bundle could be opened, so without it the unpacking stays due.
engine::Routine InitGame::UnloadLevelInfo() {
  const std::string folder = DataFolder();
  std::string error;
  std::error_code ec;
  const std::string bundlePath = folder + std::string(kLevelInfoBundle);
  if (std::filesystem::exists(bundlePath, ec)) {
    const std::optional<engine::AssetBundle> bundle = engine::AssetBundle::LoadFromFile(bundlePath, error);
    if (!bundle) {
      // A broken bundle must not cost the level files already there.
      DebugUtils::LogError(DebugType::IO, "Level bundle not unpacked: " + error);
    } else {
      const std::filesystem::path levels = folder + "/Level";
      EnsureFolder(levels.string());
      for (const auto& entry : std::filesystem::directory_iterator(levels, ec)) {
        std::error_code fileEc;
        if (!entry.is_regular_file(fileEc)) continue;
        // Files ending in ".meta" survive the clearing.
        if (entry.path().filename().string().ends_with(kMetaSuffix)) continue;
        std::filesystem::remove(entry.path(), fileEc);
      }
      for (const std::string& asset : bundle->GetAllAssetNames()) {
        const std::optional<std::string> text = bundle->LoadTextAsset(asset);
        // Keeps what follows the last slash: "assets/level/12.txt" gives "12.txt". Without a
        // slash, find_last_of returns npos, adding 1 wraps to 0 and the whole name is kept.
        const std::string_view fileName = std::string_view(asset).substr(asset.find_last_of('/') + 1);
        const std::optional<std::filesystem::path> target = net::BundlePath(levels, fileName);
        if (!text || !target) {
          DebugUtils::LogError(DebugType::IO, "Level bundle entry \"" + asset + "\" skipped");
          continue;
        }
        engine::AtomicFile::Write(*target, *text);
      }
      // Set once the entries have been gone through; a skipped entry does not hold it back.
      UserDataManager::Instance().userData().isUnloadAB = true;
      SaveRecordQuietly();
    }
  }
  co_await engine::NextFrame{};
}

// Unpacks the modules named in kLuaModuleAssets. If the bundle cannot be opened, the files of an
// earlier run stay as they are.
void InitGame::WriteLuaFile() {
  const std::string folder = DataFolder();
  std::string error;
  const std::optional<engine::AssetBundle> bundle = engine::AssetBundle::LoadFromFile(folder + std::string(kLuaBundle), error);
  if (!bundle) {
    DebugUtils::LogError(DebugType::IO, "Script bundle not unpacked: " + error);
    return;
  }
  // Kept as the service sent them; the script host reads only the shipped folder.
  EnsureFolder(folder + "/Lua");
  for (const char* asset : kLuaModuleAssets) {
    const std::optional<std::string> text = bundle->LoadTextAsset(asset);
    if (!text) {
      DebugUtils::LogError(DebugType::IO, std::string("Script bundle has no ") + asset);
      // Each module stands alone: a missing one keeps its earlier file, and the others are still
      // written.
      continue;
    }
    // The asset name is kept and ".txt" added, so "level.lua" becomes "Lua/level.lua.txt".
    engine::AtomicFile::Write(folder + "/Lua/" + asset + ".txt", *text);
  }
}

}  // namespace game
