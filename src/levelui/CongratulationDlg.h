// The level-complete banner: it slides in once the last target has arrived, rests a moment
// (a tap closes it early) and slides out; on bigger levels with something left to play it then
// arms the tap-to-skip of the bonus phase.
#pragma once

#include <any>

#include "dialogs/BaseDialog.h"
#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"

namespace game {

class CongratulationDlg : public BaseDialog {
 public:
  static constexpr float kSlideTime = 0.7f;
  static constexpr float kShowTime = 1.0f;
  static constexpr float kSkipPromptDelay = 2.5f;
  // Levels up to this one never offer the skip.
  static constexpr int32_t kLastLevelWithoutSkip = 6;

  static CongratulationDlg* Instance() { return instance.get(); }
  // The dialog's template, registered under its dialog path.
  static engine::GameObject& Build(engine::Transform& parent);
  static void RegisterPrefab();

  // The sliding banner.
  engine::Handle<engine::Transform> BG;
  // BG's rest position off screen, taken when the dialog wakes.
  engine::Vector3 pos;
  // A tap may close the banner now.
  bool isCanCheck = false;

  using BaseDialog::Close;
  using BaseDialog::Show;
  // The argument is not used.
  void Show(const std::any& obj) override;
  void PressEsc(MessageDispatcherType iMessageType, const std::any& arg) override;
  // Animated: slides out, closes and maybe arms the skip. Otherwise jumps back and only closes.
  void Close(bool isAnim);
  engine::Routine HideSelf();

 protected:
  void Awake() override;
  void Update() override;

 private:
  void CloseByPlayer();
  void FinishClose();

  engine::Coroutine hideSelf_;
  static inline engine::Handle<CongratulationDlg> instance;
};

}  // namespace game
