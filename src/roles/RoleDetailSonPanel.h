// One character's card: the head picture, the name, three tags and the description, whose
// background and underline follow the description's height. A new card is made for every
// character shown.
#pragma once

#include <string_view>

#include "core/text/TextLabel.h"
#include "dialogs/BaseUI.h"
#include "engine/objects/Handle.h"
#include "engine/ui/Image.h"
#include "roles/RoleConfigData.h"

namespace game {

class RoleDetailSonPanel : public BaseUI {
 public:
  static constexpr std::string_view kPrefabPath = "Prefabs/UI/RoleDetailSonPanel";
  // The background reaches this far past the description, and the underline sits this far
  // under the description's top.
  static constexpr float kBackgroundMargin = 50.0f;
  static constexpr float kUnderlineGap = 30.0f;

  engine::Handle<engine::Image> roleImage;
  engine::Handle<TextLabel> roleNameText;
  engine::Handle<TextLabel> tagText1;
  engine::Handle<TextLabel> tagText2;
  engine::Handle<TextLabel> tagText3;
  engine::Handle<TextLabel> detailInfo;
  engine::Handle<engine::Image> detailBg;
  engine::Handle<engine::Image> detailUnderLineImage;
  float gridMinHeight = 23.0f;
  RoleConfigData currRoleData;

  void Enter(const RoleConfigData& roleData);
  // Always the unlocked picture and name, locked or not.
  void ShowDetail();
  // The description at least gridMinHeight high, its background and underline following it.
  void SetTextHeight();
  // Back to the characters list.
  void ReturnBtnClick();
};

}  // namespace game
