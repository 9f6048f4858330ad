// The scenes, loaded by the name of their member.
#pragma once

#include <cstdint>

namespace game {

enum class SceneType : int32_t {
  GameScene = 0,
  LoadingScene = 1,
  CastleScene = 2,
  SwitchScene = 3,
  LogoScene = 4,
};

}  // namespace game
