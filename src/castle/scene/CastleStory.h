// What the castle's rooms, items and choice panel ask of the story player, which sits above
// the castle: the story player registers itself as the answer when it wakes. With none
// registered the calls do nothing (logged once) and no story is counted as running.
#pragma once

#include <string>

#include "core/hooks/RegisteredHook.h"

namespace game {

class CastleStory : public RegisteredHook<CastleStory> {
 public:
  static constexpr const char* kHookName = "CastleStory";

  virtual ~CastleStory() = default;

  // An item effect of the current story step ended (the story counts the first report).
  virtual void ItemAniFinishStep() = 0;
  // A room of the current story step has opened.
  virtual void RoomUnlockFinishStep() = 0;
  // The player cancelled the item choice: the running story stops.
  virtual void CancelAllStep() = 0;
  // The story's deferred character actions may start.
  virtual void PlotInsertRoleAction() = 0;
  // The text keys of an item's variant names, split by ';', from the story's item table (room
  // and item by position); empty when the table has no row for it.
  virtual std::string GetItemNameWithID(int roomIndex, int itemIndex) = 0;

  // The calls as the castle makes them, each doing nothing without a story player.
  static void ReportItemAniFinish() {
    if (CastleStory* story = Instance()) story->ItemAniFinishStep();
  }
  static void ReportRoomUnlockFinish() {
    if (CastleStory* story = Instance()) story->RoomUnlockFinishStep();
  }
  static void CancelStory() {
    if (CastleStory* story = Instance()) story->CancelAllStep();
  }
  static void InsertRoleAction() {
    if (CastleStory* story = Instance()) story->PlotInsertRoleAction();
  }
  static std::string ItemNames(int roomIndex, int itemIndex) {
    CastleStory* story = Instance();
    return story != nullptr ? story->GetItemNameWithID(roomIndex, itemIndex) : std::string();
  }
};

}  // namespace game
