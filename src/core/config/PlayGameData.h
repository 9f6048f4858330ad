// The match-3 tuning asset with the piece weight table and the combo rewards.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "core/config/Combo.h"
#include "core/config/DemoConfig.h"
#include "core/app/Singleton.h"

namespace game {

class PlayGameData : public Singleton<PlayGameData> {
 public:
  // Builds the two tables, then Init.
  PlayGameData();

  // gameConfig = the tuning table; a missing or malformed one is logged and leaves every
  // value 0.
  void Init();

  DemoConfig gameConfig;
  // Weight of each piece code; the level controller copies it when a level starts.
  std::map<int32_t, int32_t> WeightDic;
  // Bombs placed at the start of a level, by combo level 0 to 4.
  std::map<int32_t, std::vector<Combo>> ComboReward;
};

}  // namespace game
