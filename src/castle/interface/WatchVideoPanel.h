// The task panel's rewarded-video row. No reward video is ever ready, so its button does
// nothing in this game; the finish animation is there for the panel's video reward.
#pragma once

#include <cstdint>
#include <string_view>

#include "dialogs/BaseUI.h"
#include "engine/objects/Handle.h"
#include "engine/loop/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace game {

class WatchVideoPanel : public BaseUI {
 public:
  static constexpr std::string_view kPrefabPath = "Prefabs/UI/WatchVideoPanel";
  static void RegisterPrefab();

  engine::Handle<engine::Button> doTaskBtn;
  engine::Handle<engine::Image> finishImage;
  int32_t currTaskID = 0;
  engine::Vector3 startPosition{};

  int32_t CurrPlot() const { return currPlot; }
  void SetCurrPlot(int32_t v) { currPlot = v; }

  void WatchVideoBtnClicked();
  // The finish animation after a watched video.
  void Enter();

 protected:
  void OnEnable() override;

 private:
  engine::Routine FinishAnimation();
  static engine::GameObject& Build(engine::Transform& parent);
  int32_t currPlot = 2;
};

}  // namespace game
