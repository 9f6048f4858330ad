// One entry of the characters list: the head picture and the name of a role-table row, or its
// silhouette and "???" while the row is locked. Its button opens the row's card, locked or not.
#pragma once

#include <string>
#include <string_view>

#include "core/text/TextLabel.h"
#include "dialogs/BaseUI.h"
#include "engine/math/Vector3.h"
#include "engine/objects/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "roles/RoleConfigData.h"

namespace game {

class RoleSonPanel : public BaseUI {
 public:
  static constexpr std::string_view kPrefabPath = "Prefabs/UI/RoleSonPanel";
  static constexpr std::string_view kHeadFolder = "Textures/RoleHead/";
  static constexpr std::string_view kLockedName = "???";

  engine::Handle<engine::Image> roleImage;
  engine::Handle<TextLabel> roleNameText;
  // A locked-character hint; kept hidden.
  engine::Handle<TextLabel> lockText;
  engine::Handle<engine::Button> roleBtn;
  RoleConfigData roleData;
  engine::Vector3 textStartPosition;
  bool lockTextIsShow = false;

  // Shows the row, locked or unlocked as it stands now.
  void Enter(const RoleConfigData& data);
  // Opens the row's card in the dialog.
  void RoleBtnClick();
  // Puts the hint back as the entry woke with it, hidden.
  void Exist();
  bool IsUnlocked() const;

  // The special rule of the row with id 3: its stage is behind the player, or is the player's
  // stage and a task of it is finished. Other rows never hold it.
  static bool JudgeSpecialRoleUnlock(const RoleConfigData& data);
  // The row's id is in the player's unlocked characters.
  static bool InUnlockList(int32_t roleID);
  // The head picture of that name; without its file the image shows no picture.
  static void ShowHead(engine::Image* image, const std::string& name);

 protected:
  void Awake() override;
};

}  // namespace game
