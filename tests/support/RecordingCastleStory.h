// A story player stand-in for the castle's rooms and items: counts what they report, and
// unregisters when it goes.
#pragma once

#include <optional>

#include "castle/CastleStory.h"
#include "engine/Time.h"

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

  int itemReports = 0;
  int roomReports = 0;
  int cancels = 0;
  int roleActions = 0;
  std::optional<float> firstItemReport;
  std::optional<float> firstRoomReport;
};

}  // namespace testing_support
