// One room of the castle: its items, numbered when the scene starts, and the effect shown
// while a story opens it.
#pragma once

#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"

namespace engine {
class GameObject;
}

namespace game {

class ItemAnim;

class RoomManager : public engine::Component {
 public:
  std::vector<engine::Handle<ItemAnim>> items;
  engine::Handle<engine::GameObject> UnlockEffect;
  float UnlockEffectTime = 0;
  int roomIndex = 0;

  // Numbers the room (from 1) and enters each item as (room number, position + 1).
  void Enter(int index);
  // The item at that position, or null.
  ItemAnim* GetItem(int itemIndex) const;
  void ShowUnlockEffect();
  void HideUnlockEffect();
};

}  // namespace game
