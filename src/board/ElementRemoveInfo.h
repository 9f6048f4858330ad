// One cell of a removal list: the unit every removal of the rules and the level flow walks.
#pragma once

#include <optional>
#include <utility>

#include "engine/objects/Handle.h"
#include "rules/BombInfo.h"

namespace game {

class Cell;

struct ElementRemoveInfo {
  explicit ElementRemoveInfo(engine::Handle<Cell> cell, bool force = false, bool showAnim = true,
                             bool grassFlag = false, float delay = 0.2f,
                             std::optional<BombInfo> bombInfo = std::nullopt, int ChangeToBomb = -1,
                             int RemoveFrom = -1, bool isCollect = true)
      : cell(std::move(cell)),
        force(force),
        showAnim(showAnim),
        grassFlag(grassFlag),
        delay(delay),
        bombInfo(std::move(bombInfo)),
        ChangeToBomb(ChangeToBomb),
        RemoveFrom(RemoveFrom),
        isCollect(isCollect) {}

  engine::Handle<Cell> cell;
  bool force = false;      // remove even what a normal hit only damages
  bool showAnim = true;
  bool grassFlag = false;  // the removal spreads grass
  float delay = 0.2f;      // seconds
  std::optional<BombInfo> bombInfo;
  int ChangeToBomb = -1;   // the bomb kind the piece turns into instead; -1 none
  int RemoveFrom = -1;     // the kind that caused the removal; -1 none
  bool isCollect = true;   // counts toward the level targets
};

}  // namespace game
