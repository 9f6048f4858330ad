// An earlier stand-alone sweep over a table-driven tile item: an effect on every plain cell in
// turn, each waiting for the one before; the item shows its chosen tiles when the last ends.
// The tile item kind has its own sweep; nothing in the castle starts this one.
#pragma once

#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/render/Grid.h"
#include "engine/objects/Handle.h"
#include "engine/loop/Routine.h"
#include "engine/render/Tilemap.h"

namespace game {

class Item;

class TileManager : public engine::Component {
 public:
  static constexpr float kEffectZ = -10.0f;

  engine::Handle<engine::Tilemap> tilemap;
  engine::Handle<Item> item;
  bool nextAnimStart = false;
  std::string needChangeName;
  std::vector<bool> animFinishCondition;
  engine::Handle<engine::Grid> grid;

  // "R" sweeps left to right, bottom to top; "L" the other way; anything else does nothing.
  void DoEffect(const std::string& effectDirection, Item& targetItem);
  void StartNextAnim() { nextAnimStart = true; }
  void FinishOneAni();

 protected:
  void Start() override;

 private:
  engine::Routine Sweep(std::string effectDirection);
  void PlaceAt(engine::Vector3Int cell);
};

}  // namespace game
