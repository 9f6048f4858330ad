// The persistent host of hot-fixed content: the level override from the data folder, the
// embedded Lua interpreter (modules only from the shipped script folder) and the loaders of
// downloaded text and sprite bundles.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/app/SingletonComponent.h"
#include "engine/system/AssetBundle.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "engine/loop/Routine.h"
#include "engine/render/SpriteRef.h"

namespace script {
class LuaHost;
}

namespace game {

class HotFixScript : public engine::Component, public SingletonComponent<HotFixScript> {
 public:
  // The script modules: <resources>/Lua/<module>.lua.txt. Downloaded scripts are never run, so
  // the interpreter reads only what shipped with the game.
  static constexpr std::string_view kLuaFolder = "Lua";
  static constexpr std::string_view kModuleSuffix = ".lua.txt";
  static constexpr std::string_view kStartStatement = "print('asdfasdf1')";
  static constexpr std::string_view kChunkName = "chunk";
  // Bundles under the data folder.
  static constexpr std::string_view kImageBundle = "/AB/vururev.ab";
  static constexpr std::string_view kRoomBundle = "/AB/room/room.ab";
  static constexpr std::string_view kConfBundle = "/AB/conf/conf.ab";
  static constexpr std::string_view kGameElementBundle = "/AB/gameelement/gameelement.ab";
  static constexpr std::string_view kElementAtlas = "Elements2";

  static HotFixScript* Instance() { return Current(); }

  HotFixScript();
  ~HotFixScript() override;

  // From the first frame until the component is destroyed.
  std::unique_ptr<script::LuaHost> luaEnv;
  std::string versionString;
  std::optional<engine::AssetBundle> levelAb;
  std::optional<engine::AssetBundle> imageAb;
  std::optional<engine::AssetBundle> roomAb;
  std::optional<engine::AssetBundle> confAb;
  std::optional<engine::AssetBundle> gameElementAb;

  // The root node of "/Level/level_" + level + ".txt" in the data folder; nothing when the file
  // is absent or empty, when it is not JSON (logged) or holds only null.
  std::optional<nlohmann::json> LoadLevelData(int32_t level) const;

  // The interpreter's module loader: the module's text as bytes, nothing for a refused name or
  // a missing file.
  std::optional<std::vector<uint8_t>> MyLoader(const std::string& filePath) const;

  // Nothing calls these.
  engine::Routine DoLuaDelay();
  void LoadConfResouce();
  void LoadAtlasResouce();
  // The text asset named by the part of dataName after its last "/".
  std::optional<std::string> LoadConfData(std::string_view dataName);
  // The sprite named by the part after the last "/", from the atlas "Elements2".
  std::optional<engine::SpriteRef> LoadImageData(std::string_view dataName);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine LoadConfResourceCortine();
  engine::Routine LoadGameElementResourceCortine();
  // Opens a data-folder bundle into slot once; a bundle that cannot be read is logged.
  static void OpenOnce(std::optional<engine::AssetBundle>& slot, std::string_view relativePath);
};

}  // namespace game
