// The scenes, loaded by the name of their member.
#pragma once

#include <cstdint>
#include <string>

namespace game {

enum class SceneType : int32_t {
  GameScene = 0,
  LoadingScene = 1,
  CastleScene = 2,
  SwitchScene = 3,
  LogoScene = 4,
};

// The member name, which is the scene's name ("CastleScene"); a value outside the list is
// written as its number.
std::string SceneTypeName(SceneType type);

}  // namespace game
