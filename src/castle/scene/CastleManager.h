// The castle's rooms: numbers the rooms and their items when the scene starts, opens the rooms
// the record lists, opens a room for a story step, and finds items by position.
#pragma once

#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "engine/loop/Routine.h"

namespace engine {
class Tilemap;
}

namespace game {

class ItemAnim;
class RoomManager;

class CastleManager : public engine::Component {
 public:
  static CastleManager* Instance() { return instance.get(); }
  static inline engine::Handle<CastleManager> instance;

  // By position, from 0; entries may be empty.
  std::vector<engine::Handle<RoomManager>> rooms;

  RoomManager* GetRoom(int roomIndex) const;
  // Null past the end of the rooms or of that room's items.
  ItemAnim* GetItem(int roomIndex, int itemIndex) const;
  // A story step: the room fades to full colour with its effect, then the story hears of it.
  void UnlockRoom(int roomIndex);
  void ShowRoom(int roomIndex);
  void DealUnlockRoom();
  // A player far enough into the story (stage 8 on, or stage 7 with task 15 done) has the
  // fifth room open.
  static bool JudgeUnlockRoom();
  static void DealOldPlayerData();

 protected:
  void Awake() override;
  void Start() override;
  // Development builds: the U key opens the fifth room.
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine FadeTiles(engine::Handle<engine::Tilemap> tiles);
  engine::Routine FinishUnlock(engine::Handle<RoomManager> room, float wait);
};

}  // namespace game
