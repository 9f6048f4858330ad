// The castle's task dialog with its tabs (tasks, characters, friends) and the scroll flight:
// one scroll per scroll of a task's cost flies to the task row, then the dialog closes and the
// task's story starts.
#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "dialogs/BaseDialog.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/loop/Routine.h"
#include "engine/render/SpriteRef.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Button.h"

namespace game {

class TaskAndRoleDlg : public BaseDialog {
 public:
  static TaskAndRoleDlg* Instance() { return instance.get(); }
  static void RegisterPrefab();
  static constexpr std::string_view kFlyScrollPath = "Prefabs/UI/FlyScroll";
  static constexpr float kScrollGap = 0.2f;
  static constexpr float kFlightSeconds = 0.8f;
  static constexpr float kCloseAfterLast = 1.5f;
  static constexpr float kStoryDelay = 0.2f;

  engine::Handle<engine::GameObject> taskPanel;
  engine::Handle<engine::GameObject> rolePanel;
  engine::Handle<engine::GameObject> friendListPanel;
  engine::Handle<engine::GameObject> roleDetailPanel;
  engine::Handle<engine::GameObject> flyScrollStartPos;
  engine::Handle<engine::GameObject> flyScrollMidPos;
  std::array<engine::Handle<engine::Button>, 3> buttonArray;
  // Per tab button: sprite 0 selected, sprite 1 not.
  struct ImageArray {
    std::array<std::optional<engine::SpriteRef>, 2> spriteArray;
  };
  std::array<ImageArray, 3> buttonImageArray;
  engine::Vector3 scrollStartPos{};

  void Show(const std::any& obj) override;
  void TaskBtnClick();
  void RoleBtnClick();
  void FriendListBtnClick();
  void ReturnBtnClick();
  // The card of the role-table row with that id, in place of the character list.
  void ShowRoleDetail(int32_t roleID);
  using BaseDialog::Close;
  // Always with the hide animation and return handling.
  void Close(bool isAnim);
  void CloseTaskPanel() { Close(false); }
  void HideSelf();
  void StartFlyIcon(int32_t taskID, int32_t taskStep, engine::Vector3 target, int32_t costScrollNum);

 protected:
  void Awake() override;

 private:
  void ShowPage(const engine::Handle<engine::GameObject>& page, int tab);
  engine::Routine Flight(int32_t taskID, int32_t taskStep, engine::Vector3 target, int32_t costScrollNum);
  engine::Routine FlyOne(engine::Handle<engine::GameObject> icon, engine::Vector3 target);
  engine::Routine TutorialLater();
  static engine::GameObject& Build(engine::Transform& parent);
  static engine::GameObject& BuildFlyScroll(engine::Transform& parent);

  static inline engine::Handle<TaskAndRoleDlg> instance;
};

}  // namespace game
