// The stand-alone tile sweep.
#include "castle/items/TileManager.h"

#include "castle/scene/CastleStory.h"
#include "castle/items/Item.h"
#include "castle/items/ItemLooks.h"
#include "castle/items/SelectItemUIManager.h"
#include "engine/system/Debug.h"
#include "engine/objects/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/objects/Transform.h"
#include "engine/loop/Waits.h"
#include "chapter/ChapterFormat.h"

namespace game {

// Plays an effect over the matching cells of a tilemap, one cell after another. DoEffect starts
// Sweep, which lists the cells in order and calls PlaceAt for those that hold the wanted tile.
// PlaceAt clears nextAnimStart, and Sweep waits until StartNextAnim sets it again. FinishOneAni
// marks entries in animFinishCondition and does the closing work once MarkOneEnded returns true.
void TileManager::Start() {
  animFinishCondition.clear();
  tilemap = GetComponent<engine::Tilemap>();
  nextAnimStart = true;
}

void TileManager::DoEffect(const std::string& effectDirection, Item& targetItem) {
  item = &targetItem;
  StartCoroutine(Sweep(effectDirection));
}

engine::Routine TileManager::Sweep(std::string effectDirection) {
  co_await engine::NextFrame{};
  Item* target = item.get();
  engine::Tilemap* map = tilemap.get();
  if (target == nullptr || map == nullptr) co_return;
  target->Showtile(-1);
  const std::vector<std::string> names = ChapterFormat::Split(target->configData.Tile, ';');
  // Entry 0 goes with a tempSelectIndex of -1, so look 1 takes entry 2.
  const std::size_t entry = static_cast<std::size_t>(target->tempSelectIndex + 1);
  needChangeName = entry < names.size() ? names[entry] : std::string();
  const engine::BoundsInt bounds = map->cellBounds();
  std::vector<engine::Vector3Int> cells;
  if (effectDirection == "R") {
    for (int x = bounds.min().x; x < bounds.max().x; ++x)
      for (int y = bounds.min().y; y < bounds.max().y; ++y) cells.push_back({x, y, bounds.min().z});
  } else if (effectDirection == "L") {
    // The upper bound is exclusive, so the way back starts one below it: bounds from 0 to 3 give x
    // = 2, 1, 0.
    for (int x = bounds.max().x - 1; x >= bounds.min().x; --x)
      for (int y = bounds.max().y - 1; y >= bounds.min().y; --y) cells.push_back({x, y, bounds.min().z});
  } else {
    co_return;
  }
  for (const engine::Vector3Int& cell : cells) {
    // Fetched anew for each cell, because the map can go away while the coroutine waits.
    engine::Tilemap* current = tilemap.get();
    if (current == nullptr) co_return;
    const std::optional<engine::TileRef> held = current->GetTile(cell);
    if (!held || held->name != needChangeName) continue;
    PlaceAt(cell);
    co_await engine::WaitUntil{[this] { return nextAnimStart; }};
  }
}

void TileManager::PlaceAt(engine::Vector3Int cell) {
  animFinishCondition.push_back(false);
  // Cleared before the effect is made, so that a signal from the effect cannot be overwritten.
  nextAnimStart = false;
  const Item* target = item.get();
  const engine::Grid* layout = grid.get();
  engine::GameObject* effect =
      target != nullptr ? ItemLooks::CreateEffect(ItemLooks::EffectPath(target->configData.Effect), tilemap->transform())
                        : nullptr;
  if (effect == nullptr) {
    // Nothing will ask for the next cell or report this one: go on as if it had ended.
    FinishOneAni();
    nextAnimStart = true;
    return;
  }
  const engine::Vector3 at = layout != nullptr ? layout->CellToWorld(cell) : tilemap->CellToWorld(cell);
  const engine::Vector3 local = transform().localPosition();
  // The manager's local offset is added to the cell's position: a cell at x = 3 with a local x of
  // 0.5 puts the effect at 3.5.
  effect->transform().SetPosition({at.x + local.x, at.y + local.y, kEffectZ});
  effect->transform().SetRotation(engine::Quaternion::identity());
}

void TileManager::FinishOneAni() {
  if (!ItemLooks::MarkOneEnded(animFinishCondition)) return;
  for (SelectItemUIManager* panel : gameObject().GetComponentsInChildren<SelectItemUIManager>(engine::Inactive::Include)) {
    // The search covers this object too; the test keeps the manager from destroying itself.
    if (&panel->gameObject() != &gameObject()) engine::Object::Destroy(&panel->gameObject());
  }
  CastleStory::ReportItemAniFinish();
  if (Item* target = item.get()) target->Showtile(target->selectImage);
}

}  // namespace game
