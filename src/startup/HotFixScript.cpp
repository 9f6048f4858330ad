// The hot-fix host. Only the level override is used by the game; the interpreter runs its one
// fixed statement, and the bundle loaders wait for a caller.
#include "startup/HotFixScript.h"

#include "board/LevelLoader.h"
#include "core/log/DebugType.h"
#include "core/log/DebugUtils.h"
#include "engine/system/Application.h"
#include "engine/system/Debug.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Resources.h"
#include "engine/loop/Waits.h"
#include "script/LuaHost.h"
#include "startup/InitGame/InitGame.h"

namespace game {

namespace {

// Hosts replaceable content for the running game: level overrides read from disk, a Lua
// interpreter, and text and sprite bundles. Start creates the interpreter and OnDestroy drops it,
// so the methods that use it test luaEnv first. Bundles are opened on first need through OpenOnce
// and stay in their slots for later lookups. Lookups take a path-like name and use only the part
// after its last slash, so "conf/shop" asks for "shop". Missing content is reported as an empty
// optional, not as an exception.
std::string_view AfterLastSlash(std::string_view name) {
  const std::size_t slash = name.find_last_of('/');
  return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

}  // namespace

HotFixScript::HotFixScript() = default;
HotFixScript::~HotFixScript() = default;

void HotFixScript::Awake() {
  ClaimInstance();
  // The host has to survive scene changes, since the interpreter and the opened bundles live in
  // its fields.
  engine::Object::DontDestroyOnLoad(&gameObject());
}

void HotFixScript::Start() {
  // The scripts' print is a development line, as the game's own are: none reaches the log.
  luaEnv = std::make_unique<script::LuaHost>(engine::Resources::Root() / kLuaFolder, std::string(kModuleSuffix),
                                             [](const std::string& line) { DebugUtils::Log(DebugType::Other, line); });
  const script::LuaResult result = luaEnv->RunChunk(kStartStatement, kChunkName);
  // A failing start statement is only logged; the interpreter stays available for later chunks.
  if (!result.Ok()) DebugUtils::LogError(DebugType::Other, "Start-up script failed: " + *result.error);
}

void HotFixScript::OnDestroy() {
  // The interpreter goes first, while this object is still the registered instance.
  luaEnv.reset();
  ReleaseInstance();
}

std::optional<nlohmann::json> HotFixScript::LoadLevelData(int32_t level) const {
  const std::optional<std::string> text = LevelLoader::ReadOverrideText(level);
  if (!text) return std::nullopt;
  // With exceptions turned off, the parser marks bad text as discarded, which the next test turns
  // into a logged fallback.
  nlohmann::json root = nlohmann::json::parse(*text, nullptr, false);
  if (root.is_discarded()) {
    DebugUtils::LogError(DebugType::IO, LevelLoader::OverridePath(level) + " is not JSON; the shipped level is used");
    return std::nullopt;
  }
  // The text "null" is valid JSON but holds no level, so it counts as no override and is not
  // logged.
  if (root.is_null()) return std::nullopt;
  return root;
}

std::optional<std::vector<uint8_t>> HotFixScript::MyLoader(const std::string& filePath) const {
  if (!luaEnv) return std::nullopt;
  const std::optional<std::string> text = luaEnv->ReadModule(filePath);
  if (!text) return std::nullopt;
  return std::vector<uint8_t>(text->begin(), text->end());
}

engine::Routine HotFixScript::DoLuaDelay() {
  // InitGame sets isStartLoad when the hot-fix phase is over, so the module is not run before
  // then. A missing boot object keeps the routine waiting.
  co_await engine::WaitUntil{[] {
    const InitGame* boot = InitGame::Instance();
    return boot != nullptr && boot->isStartLoad;
  }};
  if (!luaEnv) co_return;
  const script::LuaResult result = luaEnv->RunChunk("require 'level'", kChunkName);
  if (!result.Ok()) DebugUtils::LogError(DebugType::Other, "Script module 'level' failed: " + *result.error);
}

void HotFixScript::OpenOnce(std::optional<engine::AssetBundle>& slot, std::string_view relativePath) {
  // A filled slot is kept. A failed open leaves it empty, so the next lookup tries the file again.
  if (slot) return;
  std::string error;
  // The two parts are joined without a separator, so relativePath must begin with a slash.
  slot = engine::AssetBundle::LoadFromFile(engine::Application::persistentDataPath() + std::string(relativePath), error);
  if (!slot) DebugUtils::LogError(DebugType::IO, "Bundle not opened: " + error);
}

void HotFixScript::LoadConfResouce() { StartCoroutine(LoadConfResourceCortine()); }

void HotFixScript::LoadAtlasResouce() { StartCoroutine(LoadGameElementResourceCortine()); }

engine::Routine HotFixScript::LoadConfResourceCortine() {
  co_await engine::NextFrame{};
  OpenOnce(confAb, kConfBundle);
}

engine::Routine HotFixScript::LoadGameElementResourceCortine() {
  co_await engine::NextFrame{};
  OpenOnce(gameElementAb, kGameElementBundle);
}

std::optional<std::string> HotFixScript::LoadConfData(std::string_view dataName) {
  // Opening here makes the lookup independent of LoadConfResouce having run earlier.
  OpenOnce(confAb, kConfBundle);
  if (!confAb) return std::nullopt;
  return confAb->LoadTextAsset(AfterLastSlash(dataName));
}

std::optional<engine::SpriteRef> HotFixScript::LoadImageData(std::string_view dataName) {
  OpenOnce(gameElementAb, kGameElementBundle);
  if (!gameElementAb) return std::nullopt;
  // The atlas is fetched from the bundle on each call; only the bundle itself is held between
  // calls.
  const std::optional<engine::SpriteAtlas> atlas = gameElementAb->LoadSpriteAtlas(kElementAtlas);
  if (!atlas) return std::nullopt;
  return atlas->GetSprite(AfterLastSlash(dataName));
}

}  // namespace game
