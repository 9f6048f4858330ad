// One row of the task panel: the task's icon, title, scroll cost and step marks, and the button
// that checks the scrolls and starts the task's scroll flight.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "dialogs/BaseUI.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/loop/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/TaskConfigData.h"

namespace game {

class LocalizationText;

class TaskSonPanel : public BaseUI {
 public:
  static constexpr std::string_view kPrefabPath = "Prefabs/UI/TaskSonPanel";
  static void RegisterPrefab();
  // Seconds of the finish animation before the row may be destroyed.
  static constexpr float kRemoveSeconds = 1.5f;

  engine::Handle<engine::Image> taskImage;
  engine::Handle<LocalizationText> nameText;
  engine::Handle<engine::Text> costScrollNumText;
  // Each with a child "Image", the done tick.
  std::array<engine::Handle<engine::Image>, 3> stepImage;
  engine::Handle<engine::Button> doTaskBtn;
  engine::Handle<engine::Text> decreaseScrollNumText;
  engine::Handle<engine::GameObject> decreaseScroll;
  engine::Handle<engine::GameObject> scrollPosition;
  engine::Handle<engine::Image> finishImage;

  int32_t currTaskID = 0;
  TaskConfigData currTaskData;
  engine::Vector3 startPosition{};

  // The next story step to play: -1 for a single-step task's whole story.
  int32_t CurrStep() const { return currStep; }
  void SetCurrStep(int32_t v) { currStep = v; }
  bool HasTask() const { return hasTask_; }

  void Show() {}
  void ShowDetail();
  // Refreshes the row; with isDestory it also plays the finish animation.
  void Enter(bool isDestory);
  void TaskBtnClick();

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  engine::Routine FadeButton();
  engine::Routine FinishAnimation();

  int32_t currStep = 2;
  bool hasTask_ = false;
  static engine::GameObject& Build(engine::Transform& parent);
};

}  // namespace game
