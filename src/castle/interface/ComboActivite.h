// The combo as a timed activity: for ComboTime seconds won levels raise the combo level. Its
// start rule and start steps are the castle's own combo check's.
#pragma once

#include <cstdint>

#include "castle/interface/GameActivitesBase.h"
#include "core/config/DemoConfig.h"

namespace game {

class UserDataManager;

class ComboActivite : public GameActivitesBase {
 public:
  static constexpr float kDialogDelay = 1.0f;

  // The first combo once the level is reached, later ones ComboCDTime seconds after the last
  // start. `now` in local seconds.
  static bool IsDue(const UserData& record, int32_t progress, int64_t now, const DemoConfig& tuning);
  // A new combo from `now`: level 0, one more showing, the record's times, and its dialog 1 s
  // later.
  static void Start(UserDataManager& records, int64_t now, const DemoConfig& tuning);

  bool IsRunning() override;
  void TurnOn() override;
  void TurnOff() override;
  void UpdateWhenRunning(float) override {}
  bool CheckIsTurnOn() override;
  bool CheckIsTurnOff() override;
  void OnDestroy() override {}
  // With time left, a per-frame item counts it down and turns the combo off at 0.
  void Init() override;
  void WhenDlgOpen(DialogType) override {}
  void WhenDlgRecover(DialogType) override {}
};

}  // namespace game
