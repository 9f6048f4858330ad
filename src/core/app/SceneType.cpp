// Scene names from their kinds.
#include "core/app/SceneType.h"

namespace game {

// Switches over the enumerators to fixed strings, so a new scene kind needs its own case here.
std::string SceneTypeName(SceneType type) {
  switch (type) {
    case SceneType::GameScene: return "GameScene";
    case SceneType::LoadingScene: return "LoadingScene";
    case SceneType::CastleScene: return "CastleScene";
    case SceneType::SwitchScene: return "SwitchScene";
    case SceneType::LogoScene: return "LogoScene";
  }
  // Reached when no case matches: static_cast<SceneType>(7) gives "7".
  return std::to_string(static_cast<int32_t>(type));
}

}  // namespace game
