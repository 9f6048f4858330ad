// The chapter-end screen the story opens at its end-of-chapter action: the renovated room of
// the stage; its buttons, live after 3 s, let the story go on.
#pragma once

#include <any>
#include <optional>
#include <vector>

#include "dialogs/BaseDialog.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/loop/Routine.h"
#include "engine/render/SpriteRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class EntranceRenovatedDlg : public BaseDialog {
 public:
  static EntranceRenovatedDlg* Instance() { return instance.get(); }
  static void RegisterPrefab();
  static constexpr float kButtonsDelay = 3.0f;

  // Both by stage - 1.
  std::vector<std::optional<engine::SpriteRef>> spriteArray;
  std::vector<std::optional<engine::SpriteRef>> effectTextureArray;
  engine::Handle<engine::Image> roomNameImage;
  // The stage's name, written across the room-name picture in the player's language.
  engine::Handle<engine::Text> roomNameText;
  engine::Handle<engine::Button> closeBtn;
  engine::Handle<engine::Button> continueBtn;
  engine::Handle<engine::GameObject> effectParent;

  // The dialog manager opens the screen through here.
  void Show(const std::any& obj) override;
  void Enter();
  void BtnCloseClick();
  using BaseDialog::Close;
  void Close(bool isAnim);

 protected:
  void Awake() override;

 private:
  engine::Routine EnableButtonsLater();
  void ShowRoomName(int32_t stage);
  static engine::GameObject& Build(engine::Transform& parent);
  engine::Handle<engine::GameObject> effect_;
  static inline engine::Handle<EntranceRenovatedDlg> instance;
};

}  // namespace game
