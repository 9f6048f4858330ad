// A story player stand-in for the castle's rooms and items: counts what they report, and
// unregisters when it goes.
#pragma once

#include <optional>
#include <string>

#include "castle/scene/CastleStory.h"
#include "engine/loop/Time.h"

namespace testing_support {

class RecordingCastleStory : public game::CastleStory {
 public:
  RecordingCastleStory() {
    game::CastleStory::SetProvider([this]() -> game::CastleStory* { return this; });
  }
  ~RecordingCastleStory() override { game::CastleStory::SetProvider(nullptr); }

  void ItemAniFinishStep() override {
    ++itemReports;
    if (!firstItemReport) firstItemReport = engine::Time::time();
  }
  void RoomUnlockFinishStep() override {
    ++roomReports;
    if (!firstRoomReport) firstRoomReport = engine::Time::time();
  }
  void CancelAllStep() override { ++cancels; }
  void PlotInsertRoleAction() override { ++roleActions; }
  std::string GetItemNameWithID(int roomIndex, int itemIndex) override {
    return roomIndex == namedRoom && itemIndex == namedItem ? itemNames : std::string();
  }

  int itemReports = 0;
  int roomReports = 0;
  int cancels = 0;
  int roleActions = 0;
  // The one item the story's table names.
  int namedRoom = -1;
  int namedItem = -1;
  std::string itemNames;
  std::optional<float> firstItemReport;
  std::optional<float> firstRoomReport;
};

}  // namespace testing_support
