// A selectable item painted on a tile map (a floor or a wall): each look replaces one set of
// tiles by another, and its build sweeps over the tiles column by column, placing an effect
// on every changed cell.
#pragma once

#include <optional>
#include <vector>

#include "castle/items/ChangeSpriteArray.h"
#include "castle/items/ItemAnim.h"
#include "castle/items/TileArray.h"
#include "engine/audio/AudioClipRef.h"
#include "engine/loop/Coroutine.h"
#include "engine/render/Grid.h"
#include "engine/render/Tilemap.h"

namespace game {

class ItemTileChange : public ItemAnim {
 public:
  // The tile pulse's cycle and its greyest colour.
  static constexpr float kPulseCycle = 1.2f;
  static constexpr float kPulseDepth = 0.2f;

  bool isWallPaper = false;
  bool isLinkShow = false;
  bool noEffect = false;
  float delayTime = 0;
  float singleEffectWaitTime = 0;
  float lineEffectWaitTime = 0.2f;
  std::optional<engine::AudioClipRef> audioSource;
  std::vector<TileArray> tileChangeArray;
  std::vector<ChangeSpriteArray> changeSpriteArray;
  std::vector<std::string> effectGameObjectArray;
  engine::Vector3 positionOffset{-1.8f, 0.38f, 0};
  bool isBuildFinish = false;
  bool isLineChange = false;
  bool nextAnimStart = false;
  engine::Handle<engine::Tilemap> tileMap;
  std::vector<bool> animFinishCondition;
  engine::Coroutine selectTileIEnumerator;
  engine::Handle<engine::Grid> grid;

  void OnCreated() override { buileType = BuildType::Select; }
  void DealItemUnlock() override;
  void PlayEffect(float roleAnimWaitEffectTime) override;
  engine::Routine WaitForChangeImage() override;
  void ShowImage(int index) override;
  void SelectShowImage(int index, bool notShowSelectAnim) override;
  void FinishBuild() override { isBuildFinish = true; }

  void Showtile(int index);
  void FinishOneAni();
  void StartNextAnim() { nextAnimStart = true; }

 private:
  engine::Tilemap* Map();
  void ShowOutline(bool shown);
  // Set s's tile at index k of its list (0 the plain tile); nothing outside the list.
  std::optional<engine::TileRef> SetTile(std::size_t s, int k) const;
  void StopPulse();
  engine::Routine TilePulse();
  engine::Routine BuildThenEffect(float roleAnimWaitEffectTime);
  engine::Routine Effect();
  engine::Routine SetSweep(std::size_t s);
  engine::Routine ColumnSweep(std::size_t s, int x, engine::TileRef needed);
  void PlaceEffect(std::size_t s, engine::Vector3Int cell);
};

}  // namespace game
