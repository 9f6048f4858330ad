// The tile item kind.
#include "castle/items/ItemTileChange.h"

#include "castle/scene/CastleStory.h"
#include "castle/items/ItemLooks.h"
#include "castle/items/TileEffectChangeTexture.h"
#include "core/assets/AudioManager.h"
#include "engine/system/Debug.h"
#include "engine/objects/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/loop/Time.h"
#include "engine/objects/Transform.h"
#include "engine/loop/Waits.h"

namespace game {

namespace {

// Tiles are told apart by their asset name.
bool Holds(const engine::Tilemap& map, engine::Vector3Int cell, const engine::TileRef& tile) {
  const std::optional<engine::TileRef> held = map.GetTile(cell);
  return held && held->name == tile.name;
}

}  // namespace

// Takes the map from the parent when the handle is empty and keeps it. A failed lookup is tried
// again on the next call, so callers must test for null.
engine::Tilemap* ItemTileChange::Map() {
  if (tileMap.get() == nullptr) {
    if (engine::Transform* parent = transform().parent()) tileMap = parent->gameObject().GetComponent<engine::Tilemap>();
  }
  return tileMap.get();
}

// The caller must pass a valid s, as only k is checked. Callers pass a look index plus 1, so look
// -1 reads entry 0.
std::optional<engine::TileRef> ItemTileChange::SetTile(std::size_t s, int k) const {
  const auto& tiles = tileChangeArray[s].tiles;
  if (k < 0 || static_cast<std::size_t>(k) >= tiles.size()) {
    engine::Debug::LogWarning(gameObject().name() + ": tile set " + std::to_string(s) + " has no tile " +
                              std::to_string(k));
    return std::nullopt;
  }
  return tiles[static_cast<std::size_t>(k)];
}

void ItemTileChange::Showtile(int index) {
  engine::Tilemap* map = Map();
  if (map == nullptr) {
    engine::Debug::LogWarning(gameObject().name() + ": no tile map above the item");
    return;
  }
  std::vector<std::pair<std::optional<engine::TileRef>, std::optional<engine::TileRef>>> swaps;
  for (std::size_t s = 0; s < tileChangeArray.size(); ++s) {
    // Going from look 0 to look 2 replaces entry 1 of the set by entry 3. A set that lacks either
    // tile is left out and keeps its cells.
    auto from = SetTile(s, tempSelectIndex + 1);
    auto to = SetTile(s, index + 1);
    if (from && to) swaps.emplace_back(std::move(from), std::move(to));
  }
  for (const engine::Vector3Int& cell : map->cellBounds().allPositionsWithin()) {
    const std::optional<engine::TileRef> held = map->GetTile(cell);
    if (!held) continue;
    // The comparison uses the tile read before any swap, so a tile just written by one set is not
    // swapped again by another. If two sets start from the same tile, the later one wins.
    for (const auto& [from, to] : swaps) {
      if (held->name == from->name) map->SetTile(cell, to);
    }
  }
  // The next call takes its starting tiles from this index, so it has to match what is painted.
  // The early return without a map leaves it unchanged.
  tempSelectIndex = index;
}

void ItemTileChange::DealItemUnlock() {
  // The map is taken to show the plain tiles at this point, so showing the saved look swaps from
  // entry 0.
  tempSelectIndex = -1;
  selectImage = SavedChoice();
  ShowOutline(selectImage == -1);
  if (selectImage == -1) return;
  if (engine::Transform* parent = transform().parent()) parent->gameObject().SetActive(true);
  ShowImage(selectImage);
}

void ItemTileChange::ShowOutline(bool shown) {
  // The floor shows a built tile item; its outline marks only what is still to build.
  if (engine::GameObject* plain = originalImage.get()) plain->SetActive(shown);
}

void ItemTileChange::StopPulse() {
  StopCoroutine(selectTileIEnumerator);
  selectTileIEnumerator = {};
  // The pulse can stop at any grey of its cycle, so the colour is reset or the map would stay
  // darkened.
  if (engine::Tilemap* map = Map()) map->SetColor(engine::Color::white());
}

void ItemTileChange::ShowImage(int index) {
  StopPulse();
  Showtile(index);
}

void ItemTileChange::SelectShowImage(int index, bool notShowSelectAnim) {
  (void)notShowSelectAnim;
  Showtile(index);
  // The old pulse is stopped before a new one starts; otherwise two coroutines would set the map's
  // colour in the same frames after a second choice.
  StopPulse();
  selectTileIEnumerator = StartCoroutine(TilePulse());
}

engine::Routine ItemTileChange::TilePulse() {
  co_await engine::NextFrame{};
  float t = 0;
  const float half = kPulseCycle / 2;
  while (true) {
    t += engine::Time::deltaTime();
    if (t >= kPulseCycle) {
      // Subtracting the cycle instead of setting 0 keeps the overshoot, so the rhythm does not
      // drift with the frame rate.
      t -= kPulseCycle;
    } else if (engine::Tilemap* map = Map()) {
      // The grey falls from 1 to 0.8 in the first half and climbs back in the second. With a cycle
      // of 1.2, t = 0.3 gives 0.9, t = 0.6 gives 0.8 and t = 0.9 gives 0.9 again.
      const float g = t <= half ? 1 - kPulseDepth * t / half : 1 - kPulseDepth + kPulseDepth * (t - half) / half;
      map->SetColor({g, g, g, 1});
    }
    co_await engine::NextFrame{};
  }
}

void ItemTileChange::FinishOneAni() {
  if (ItemLooks::MarkOneEnded(animFinishCondition)) FinishAnim();
}

void ItemTileChange::PlayEffect(float roleAnimWaitEffectTime) {
  // Each build counts its own effects: an earlier build's would end this one early.
  animFinishCondition.clear();
  if (engine::Transform* parent = transform().parent()) parent->gameObject().SetActive(true);
  StartChoice(isBuildFinish);
  StartCoroutine(BuildThenEffect(roleAnimWaitEffectTime));
}

engine::Routine ItemTileChange::BuildThenEffect(float roleAnimWaitEffectTime) {
  co_await WaitForChoice(isBuildFinish);
  // Without tile sets nothing would sweep or report: the build ends as one without an effect.
  if (tileChangeArray.empty() && !noEffect) {
    engine::Debug::LogWarning(gameObject().name() + ": no tile sets; the build ends without its sweep");
  }
  if (noEffect || tileChangeArray.empty()) {
    Showtile(selectImage);
    ShowOutline(false);
    CastleStory::ReportItemAniFinish();
    co_return;
  }
  // The preview has painted the chosen look, so the plain tiles are put back and the pulse is
  // stopped before the delay begins.
  ShowImage(-1);
  co_await engine::WaitForSeconds{roleAnimWaitEffectTime};
  co_await Effect();
}

engine::Routine ItemTileChange::Effect() {
  // This leaves tempSelectIndex at -1, which makes SetSweep search for entry 0 of its set, the
  // tile now on the map.
  Showtile(-1);
  if (audioSource) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudioEffect(audioSource->name, false, 1.0f);
  }
  for (std::size_t s = 0; s < tileChangeArray.size(); ++s) {
    isAnimFinish = false;
    StartCoroutine(SetSweep(s));
    // Linked sets run one after another, each waiting for the end of the one before. Otherwise the
    // starts are delayTime apart: with 0.5 and three sets they fall at 0, 0.5 and 1 second, and
    // sweeps may overlap.
    if (isLinkShow) {
      co_await engine::WaitUntil{[this] { return isAnimFinish; }};
    } else {
      co_await engine::WaitForSeconds{delayTime};
    }
  }
  co_await WaitForChangeImage();
}

engine::Routine ItemTileChange::WaitForChangeImage() {
  co_await engine::WaitUntil{[this] { return isAnimFinish; }};
  // Inactive children are searched too, so an effect that has hidden itself is also removed.
  for (TileEffectChangeTexture* effect :
       gameObject().GetComponentsInChildren<TileEffectChangeTexture>(engine::Inactive::Include)) {
    engine::Object::Destroy(&effect->gameObject());
  }
  FinishAnim();
  // The sweep places effects without painting the map, so the chosen tiles are written here,
  // before the story hears that the step is over.
  Showtile(selectImage);
  ShowOutline(false);
  CastleStory::ReportItemAniFinish();
}

engine::Routine ItemTileChange::SetSweep(std::size_t s) {
  isAnimFinish = false;
  engine::Tilemap* map = Map();
  const std::optional<engine::TileRef> needed = SetTile(s, tempSelectIndex + 1);
  const engine::BoundsInt bounds = map != nullptr ? map->cellBounds() : engine::BoundsInt{};
  bool any = false;
  if (map != nullptr && needed) {
    for (const engine::Vector3Int& cell : bounds.allPositionsWithin()) any = any || Holds(*map, cell, *needed);
  }
  if (!any) {
    co_await engine::WaitForSeconds{singleEffectWaitTime};
    // Nothing was placed for this set, so nothing will report: it ends once the effects placed
    // before it have.
    if (ItemLooks::AllEnded(animFinishCondition)) FinishAnim();
    co_return;
  }
  for (int x = bounds.min().x; x < bounds.max().x; ++x) {
    // The column runs on its own while this loop moves on, so neighbouring columns overlap. With a
    // lineEffectWaitTime of 0.2, three filled columns start at 0, 0.2 and 0.4 seconds.
    StartCoroutine(ColumnSweep(s, x, *needed));
    isLineChange = false;
    for (int y = bounds.min().y; y < bounds.max().y; ++y) {
      if (Map() != nullptr && Holds(*Map(), {x, y, bounds.min().z}, *needed)) isLineChange = true;
    }
    // A column without the tile costs no time, so gaps in the floor do not hold up the sweep.
    if (isLineChange) co_await engine::WaitForSeconds{lineEffectWaitTime};
  }
  co_await engine::WaitForSeconds{singleEffectWaitTime};
}

// The tile is taken by value because this coroutine can outlive the SetSweep that started it, and
// a reference would then dangle.
engine::Routine ItemTileChange::ColumnSweep(std::size_t s, int x, engine::TileRef needed) {
  engine::Tilemap* map = Map();
  if (map == nullptr) co_return;
  const engine::BoundsInt bounds = map->cellBounds();
  for (int y = bounds.min().y; y < bounds.max().y; ++y) {
    const engine::Vector3Int cell{x, y, bounds.min().z};
    // The map is fetched again after every wait, since it may have been destroyed in the meantime.
    engine::Tilemap* current = Map();
    if (current == nullptr) co_return;
    if (!Holds(*current, cell, needed)) continue;
    PlaceEffect(s, cell);
    co_await engine::WaitForSeconds{singleEffectWaitTime};
  }
}

void ItemTileChange::PlaceEffect(std::size_t s, engine::Vector3Int cell) {
  // The entry is added before the effect is created, so that FinishOneAni has one to mark even
  // when the effect cannot report.
  animFinishCondition.push_back(false);
  nextAnimStart = false;
  const engine::Grid* layout = grid.get();
  if (layout == nullptr) {
    CastleStory::ReportItemAniFinish();
    return;
  }
  const std::string path = s < effectGameObjectArray.size() ? effectGameObjectArray[s] : std::string();
  engine::GameObject* effect = ItemLooks::CreateEffect(path, transform());
  TileEffectChangeTexture* change = effect != nullptr ? effect->GetComponent<TileEffectChangeTexture>() : nullptr;
  if (effect != nullptr) {
    const engine::Vector3 at = layout->CellToWorld(cell);
    // The offset moves x and y only, and z stays that of the cell. With the default offset, a cell
    // at (4, 2) puts its effect at (2.2, 2.38).
    effect->transform().SetPosition({at.x + positionOffset.x, at.y + positionOffset.y, at.z});
  }
  if (change == nullptr) {
    // An effect that cannot tell its end counts as ended, so the build still finishes.
    engine::Debug::LogWarning(gameObject().name() + ": tile effect \"" + path + "\" cannot report its end");
    FinishOneAni();
    return;
  }
  const auto* own = effect->GetComponentInChildren<engine::SpriteRenderer>(engine::Inactive::Include);
  change->Enter(transform(), own != nullptr ? own->sortingOrder() : 0, static_cast<int>(s));
}

}  // namespace game
