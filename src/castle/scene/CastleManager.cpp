// The castle's rooms.
#include "castle/scene/CastleManager.h"

#include <algorithm>
#include <string>

#include "castle/scene/CastleStory.h"
#include "castle/scene/RoomManager.h"
#include "core/config/GeneralConfig.h"
#include "core/record/UserDataManager.h"
#include "engine/system/Debug.h"
#include "engine/objects/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"
#include "engine/loop/Time.h"
#include "engine/loop/Waits.h"
#include "chapter/ChapterFormat.h"
#include "tween/SpriteTweens.h"

namespace game {

namespace {

// Opens castle rooms by turning their sprites and tilemaps white, either at once or with a fade.
// Awake numbers the rooms before Start runs; Start grants the old-record room where the rule
// holds, then shows the rooms on the record's list. UnlockRoom serves a story step: it starts the
// fades and the room's effect, and a coroutine tells the story once the wait is over. Lookups take
// positions from 0 while Awake hands out numbers from 1, so position 4 is the room numbered 5.
constexpr float kSpriteFadeTime = 0.5f;
// The room the old-record rule opens.
constexpr int kOldPlayerRoom = 4;

}  // namespace

void CastleManager::Awake() {
  instance = this;
  for (std::size_t r = 0; r < rooms.size(); ++r) {
    if (RoomManager* room = rooms[r].get()) room->Enter(static_cast<int>(r) + 1);
  }
}

void CastleManager::OnDestroy() {
  // Cleared only while it still names this object, so a manager that woke later stays registered.
  if (instance.get() == this) instance = nullptr;
}

void CastleManager::Update() {
#ifdef GM_DEV_BUILD
  if (engine::Input::GetKeyDown(engine::KeyCode::U)) UnlockRoom(4);
#endif
}

void CastleManager::Start() {
  // The grant comes before the record's list is read, so the fifth room can show in this same
  // start.
  if (JudgeUnlockRoom()) DealOldPlayerData();
  DealUnlockRoom();
}

// Null means either a position out of range or an empty slot, so callers need one test for both.
RoomManager* CastleManager::GetRoom(int roomIndex) const {
  if (roomIndex < 0 || static_cast<std::size_t>(roomIndex) >= rooms.size()) return nullptr;
  return rooms[static_cast<std::size_t>(roomIndex)].get();
}

ItemAnim* CastleManager::GetItem(int roomIndex, int itemIndex) const {
  const RoomManager* room = GetRoom(roomIndex);
  return room != nullptr ? room->GetItem(itemIndex) : nullptr;
}

bool CastleManager::JudgeUnlockRoom() {
  const UserData& record = UserDataManager::Instance().userData();
  if (record.stage > 7) return true;
  if (record.stage != 7) return false;
  // Whole entries are compared: at stage 7, "3;15" passes and "3;115" does not.
  const std::vector<std::string> done = ChapterFormat::Split(record.finishTaskString, ';');
  return std::find(done.begin(), done.end(), "15") != done.end();
}

void CastleManager::DealOldPlayerData() {
  UserDataManager::Instance().AddUnlockRoomInfo(kOldPlayerRoom);
  UserDataManager::Instance().Save(true);
}

void CastleManager::DealUnlockRoom() {
  // A copy, so the loop does not depend on the record's list staying unchanged.
  const std::vector<int32_t> opened = UserDataManager::Instance().userData().UnlockRoomIDList;
  for (const int32_t r : opened) ShowRoom(r);
}

void CastleManager::ShowRoom(int roomIndex) {
  RoomManager* room = GetRoom(roomIndex);
  if (room == nullptr) {
    // A record may list a room this castle does not have (an older or newer castle).
    engine::Debug::LogWarning("CastleManager: no room at position " + std::to_string(roomIndex));
    return;
  }
  for (engine::SpriteRenderer* sprite : room->gameObject().GetComponentsInChildren<engine::SpriteRenderer>()) {
    sprite->SetColor(engine::Color::white());
  }
  for (engine::Tilemap* tiles : room->gameObject().GetComponentsInChildren<engine::Tilemap>()) {
    tiles->SetColor(engine::Color::white());
  }
}

void CastleManager::UnlockRoom(int roomIndex) {
  RoomManager* room = GetRoom(roomIndex);
  if (room == nullptr) {
    // Nothing to open: the story step still ends.
    engine::Debug::LogError("CastleManager: a story opens room " + std::to_string(roomIndex) +
                            ", which this castle does not have");
    CastleStory::ReportRoomUnlockFinish();
    return;
  }
  for (engine::SpriteRenderer* sprite : room->gameObject().GetComponentsInChildren<engine::SpriteRenderer>()) {
    tween::DOColor(*sprite, engine::Color::white(), kSpriteFadeTime);
  }
  for (engine::Tilemap* tiles : room->gameObject().GetComponentsInChildren<engine::Tilemap>()) {
    StartCoroutine(FadeTiles(tiles));
  }
  room->ShowUnlockEffect();
  // The longer time wins: a 2 s effect with a 1 s fade is hidden and reported after 2 s.
  const float wait = std::max(room->UnlockEffectTime, GeneralConfig::RoomUnlockFadeInTime);
  StartCoroutine(FinishUnlock(room, wait));
}

engine::Routine CastleManager::FadeTiles(engine::Handle<engine::Tilemap> tiles) {
  co_await engine::NextFrame{};
  const float total = GeneralConfig::RoomUnlockFadeInTime;
  float t = 0;
  while (t <= total) {
    // Looked up again after every wait, since the tilemap may be destroyed between frames.
    engine::Tilemap* map = tiles.get();
    if (map == nullptr) co_return;
    // The blend starts from the current colour, not the first one, so it runs ahead of a straight
    // line: with a total of 1 s and steps of 0.25 s, an alpha of 0 goes 0, 0.25, 0.625, 0.906, 1.
    const engine::Color c = map->color();
    const float k = std::clamp(t / total, 0.0f, 1.0f);
    map->SetColor({c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a + (1 - c.a) * k});
    t += engine::Time::deltaTime();
    co_await engine::NextFrame{};
  }
  // The last k in the loop can fall short of 1, so white is set outright.
  if (engine::Tilemap* map = tiles.get()) map->SetColor(engine::Color::white());
}

engine::Routine CastleManager::FinishUnlock(engine::Handle<RoomManager> room, float wait) {
  co_await engine::WaitForSeconds{wait};
  if (RoomManager* r = room.get()) r->HideUnlockEffect();
  // Reported even when the room is gone, so the story step still ends.
  CastleStory::ReportRoomUnlockFinish();
}

}  // namespace game
