// The banner that opens every level: it slides in, shows the first two targets with their
// counts, waits for a tap or 3 s, slides out and then starts the level with GameStart.
#pragma once

#include <any>
#include <cstdint>
#include <vector>

#include "core/app/SingletonComponent.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "levelui/SlidingBanner.h"

namespace game {

class TargetNoticeDlg : public SlidingBanner, public SingletonComponent<TargetNoticeDlg> {
 public:
  static constexpr float kGrowTime = 0.58f;
  static constexpr float kShowTime = 3.0f;

  static TargetNoticeDlg* Instance() { return Current(); }
  // The dialog's template, registered under its dialog path.
  static engine::GameObject& Build(engine::Transform& parent);
  static void RegisterPrefab();

  engine::Handle<engine::GameObject> targetItem1;
  engine::Handle<engine::GameObject> targetItem2;
  engine::Handle<engine::Image> firstTargetImage;
  engine::Handle<engine::Text> firstTargetText;
  engine::Handle<engine::Image> secondTargetImage;
  engine::Handle<engine::Text> secondTargetText;

  using BaseDialog::Show;
  // The argument is the level controller's target index array (std::vector<int32_t>).
  void Show(const std::any& obj) override;
  void Enter(const std::vector<int32_t>& tarIDArray);

 protected:
  void Awake() override;
  void BeforeSlideOut() override;
  // Closes the dialog, then sends GameStart.
  void FinishClose() override;

 private:
  void FillSlots(const std::vector<int32_t>& tarIDArray);
};

}  // namespace game
