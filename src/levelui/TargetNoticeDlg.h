// The banner that opens every level: it slides in, shows the first two targets with their
// counts, waits for a tap or 3 s, slides out and then starts the level with GameStart.
#pragma once

#include <any>
#include <cstdint>
#include <vector>

#include "dialogs/BaseDialog.h"
#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class TargetNoticeDlg : public BaseDialog {
 public:
  static constexpr float kSlideTime = 0.7f;
  static constexpr float kGrowTime = 0.58f;
  static constexpr float kShowTime = 3.0f;

  static TargetNoticeDlg* Instance() { return instance.get(); }
  // The dialog's template, registered under its dialog path.
  static engine::GameObject& Build(engine::Transform& parent);
  static void RegisterPrefab();

  engine::Handle<engine::GameObject> targetItem1;
  engine::Handle<engine::GameObject> targetItem2;
  engine::Handle<engine::Image> firstTargetImage;
  engine::Handle<engine::Text> firstTargetText;
  engine::Handle<engine::Image> secondTargetImage;
  engine::Handle<engine::Text> secondTargetText;
  engine::Handle<engine::Transform> BG;
  // BG's rest position off screen, taken when the dialog wakes.
  engine::Vector3 pos;
  // A tap may close the banner now.
  bool isCanCheck = false;

  using BaseDialog::Close;
  using BaseDialog::Show;
  // The argument is the level controller's target index array (std::vector<int32_t>).
  void Show(const std::any& obj) override;
  void Enter(const std::vector<int32_t>& tarIDArray);
  // Slides out (or jumps back), closes the dialog, then sends GameStart.
  void Close(bool isAnim);
  void PressEsc(MessageDispatcherType iMessageType, const std::any& arg) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Routine HideSelf();
  // Clears isCanCheck, stops the timer and slides out.
  void CloseByPlayer();
  void FillSlots(const std::vector<int32_t>& tarIDArray);
  void FinishClose();

  static inline engine::Handle<TargetNoticeDlg> instance;
  engine::Coroutine hideSelf_;
};

}  // namespace game
