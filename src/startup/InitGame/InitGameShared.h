// What the boot object's files share: constants and small helpers of the boot sequence.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <system_error>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "legacy/NetworkConfig.h"
#include "core/log/DebugUtils.h"
#include "core/text/LocalizationText.h"
#include "core/config/SystemConfig.h"
#include "engine/system/Application.h"
#include "engine/system/AssetBundle.h"
#include "engine/system/AssetBundleManifest.h"
#include "engine/system/BoundedFile.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/loop/WallClock.h"
#include "net/BundleName.h"
#include "net/HttpRequest.h"
#include "startup/InitGame/InitGame.h"

namespace game::boot {

constexpr float kCameraSizePerAspect = 3.8f;
constexpr int kTargetFrameRate = 60;
constexpr int kLastSdkLevelWithoutNotificationPrompt = 32;
constexpr const char* kLoginIconKey = "login_icon";
constexpr std::size_t kHttpWorkers = 2;
// Long enough for a slow phone network; a hung post must not hold a worker for ever.
constexpr net::Timeout kLegacyPostTimeout = std::chrono::seconds(30);

inline int64_t NowSeconds() { return engine::WallClock::LocalTicks() / SystemConfig::TickToSecnd; }

inline void SetKey(const engine::Handle<LocalizationText>& label, const std::string& key) {
  if (label) label->SetKeyString(key);
}

inline void Hide(engine::Component* component) {
  if (component != nullptr) component->gameObject().SetActive(false);
}


// Two to four parts separated by '.', each a non-negative decimal integer. Throws with the
// reason otherwise.
inline std::vector<int32_t> ParseVersion(const std::string& text) {
  std::vector<int32_t> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = text.find('.', start);
    const std::string part = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (part.empty() || !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      throw std::invalid_argument("\"" + text + "\" is not a version of dotted whole numbers");
    }
    int64_t value = 0;
    for (char c : part) {
      value = value * 10 + (c - '0');
      if (value > INT32_MAX) throw std::out_of_range("a part of \"" + text + "\" is too large");
    }
    parts.push_back(static_cast<int32_t>(value));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  if (parts.size() < 2 || parts.size() > 4) {
    throw std::invalid_argument("\"" + text + "\" does not have two to four parts");
  }
  return parts;
}

// Part by part from the left; a missing part ranks below any present one.
inline bool IsBelow(const std::vector<int32_t>& a, const std::vector<int32_t>& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
}

inline std::string TwoDigits(int64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "%02lld", static_cast<long long>(value));
  return text;
}

// Kept analytics lines; a larger file is not sent (and stays for inspection).
constexpr std::size_t kMaxLegacyFileBytes = 4 * engine::BoundedFile::kMiB;

inline std::optional<std::string> ReadText(const std::string& path) {
  engine::FileReadResult read = engine::BoundedFile::Read(path, kMaxLegacyFileBytes);
  if (read.status == engine::FileReadStatus::Missing) return std::nullopt;
  if (!read.ok()) {
    DebugUtils::LogError(DebugType::IO, "Legacy analytics file " + path + " " + read.reason + "; not sent");
    return std::nullopt;
  }
  return std::move(read.bytes);
}

// --- Hot-fix download and manifests ---

constexpr std::string_view kBundleList = "AssetBundles";
constexpr std::string_view kBundleListManifest = "AssetBundles.manifest";
constexpr std::string_view kLuaBundle = "/AB/lua/lua.ab";
constexpr std::string_view kLevelInfoBundle = "/AB/levelinfo/levelinfo.ab";
constexpr std::string_view kLuaUnpackTrigger = "luainfo";
constexpr std::string_view kMetaSuffix = ".meta";
constexpr const char* kLuaModuleAssets[] = {"level.lua", "levelDispose.lua", "util.lua"};

inline void LogHotFixError(const std::string& error, std::string_view where) {
  DebugUtils::LogError(DebugType::NetWork, "   |      " + error + "    " + std::string(where) + "|    ");
}

inline std::string DataFolder() { return engine::Application::persistentDataPath(); }

inline void EnsureFolder(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec) DebugUtils::LogError(DebugType::IO, "Cannot create " + path + ": " + ec.message());
}

// The manifest inside a bundle list's bytes; nothing (with the reason) when there is none.
inline std::optional<engine::AssetBundleManifest> ManifestOf(const std::optional<engine::AssetBundle>& bundle) {
  if (!bundle) return std::nullopt;
  return bundle->LoadManifest();
}

inline bool AllSafeNames(const std::vector<std::string>& names, std::string& refused) {
  for (const std::string& name : names) {
    if (!net::IsSafeBundleName(name) || !net::IsSafeBundleName(InitGame::ManifestName(name))) {
      refused = name;
      return false;
    }
  }
  return true;
}

// Hash -> name, as the two lists are compared.
inline std::map<std::string, std::string> ByHash(const engine::AssetBundleManifest& manifest) {
  std::map<std::string, std::string> byHash;
  for (const std::string& name : manifest.GetAllAssetBundles()) {
    byHash[manifest.GetAssetBundleHash(name).value_or("")] = name;
  }
  return byHash;
}

}  // namespace game::boot
