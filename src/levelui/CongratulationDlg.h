// The level-complete banner: it slides in once the last target has arrived, rests a moment
// (a tap closes it early) and slides out; on bigger levels with something left to play it then
// arms the tap-to-skip of the bonus phase.
#pragma once

#include <any>

#include "core/app/SingletonComponent.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/objects/Transform.h"
#include "levelui/SlidingBanner.h"

namespace game {

class CongratulationDlg : public SlidingBanner, public SingletonComponent<CongratulationDlg> {
 public:
  static constexpr float kShowTime = 1.0f;
  static constexpr float kSkipPromptDelay = 2.5f;
  // Levels up to this one never offer the skip.
  static constexpr int32_t kLastLevelWithoutSkip = 6;

  static CongratulationDlg* Instance() { return Current(); }
  // The dialog's template, registered under its dialog path.
  static engine::GameObject& Build(engine::Transform& parent);
  static void RegisterPrefab();

  using BaseDialog::Show;
  // The argument is not used.
  void Show(const std::any& obj) override;

 protected:
  void Awake() override;
  // Closes, then on bigger levels with something left to play arms the skip.
  void FinishClose() override;
  // Only closes.
  void CloseAtOnce() override;
};

}  // namespace game
