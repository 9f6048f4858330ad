// One speech bubble over a castle character during its idle routines: a panel of the castle
// display with a body, a right-to-left text label and an arrow. Once entered it keeps itself
// over the character's head as the camera pans, inside the display and clear of its buttons,
// sizes itself to its text and hides itself after the show time, telling the idle bubble player.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/types/RoleType.h"
#include "engine/loop/Routine.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "engine/ui/Image.h"

namespace game {

class Role;
class TextLabel;

class BubbleManager : public engine::Component {
 public:
  static constexpr std::string_view kPrefabPath = "Prefabs/UI/IdleBubble";
  static constexpr std::string_view kBodyPicture = "Textures/UI/idle_bubble";
  static constexpr std::string_view kArrowPicture = "Textures/UI/idle_bubble_arrow";
  static constexpr int kFontSize = 30;
  // The castle display's buttons a bubble keeps clear of: the story bubble the first four, the
  // idle bubble all of them.
  static constexpr std::size_t kStoryButtons = 4;
  static constexpr std::size_t kAllButtons = 7;

  // Registers the bubble's template, copied once per bubble under the castle display.
  static void RegisterPrefab();

  engine::Handle<Role> followTarget;
  // How far the bubble was pushed from the head point (head point minus bubble position).
  engine::Vector2 positionOffest{};
  // x: the arrow's least distance from either end of the body; z: its depth.
  engine::Vector3 arrowStartPosition{15, 0, 0};
  float roleHeight = 1.45f;
  engine::Handle<TextLabel> contentText;
  engine::Handle<engine::Image> textImag;
  engine::Handle<engine::Image> arrowImg;
  float maxWidth = 250;

  // Shows the bubble over the character with already localised text.
  void Enter(Role* target, const std::string& content);
  // Hides and destroys the bubble at once, with no time-out report.
  void Hide();
  void DestoryBubble();
  void SetPosition();
  void SetArrowPosition();
  // The character whose time-out this bubble reports, remembered at Enter.
  RoleType speaker() const { return roleType_; }

  // An interface rectangle's size; (0, 0) for a transform that is none.
  static engine::Vector2 SizeOf(const engine::Transform* t);
  // A screen point as a position in a parent of that size (its centre at 0, 0).
  static engine::Vector2 CalculatePosition(engine::Vector3 screenPoint, engine::Vector2 parentSize);
  // The lower-left corner of a bubble of size `own` in a parent of size `whole` for a head at
  // screen point `screen`: kept inside the parent, then off the first `buttons` of the castle
  // display's active buttons. `mainScreen` is the head on the main camera, which decides
  // whether a bubble is pushed up or down rather than sideways.
  static engine::Vector2 Place(engine::Vector3 screen, engine::Vector3 mainScreen, engine::Vector2 own,
                               engine::Vector2 whole, std::size_t buttons);
  // The character's head on the castle's 3D camera and on the main camera; false without a
  // camera to see it through.
  static bool HeadOnScreen(const Role& role, float height, engine::Vector3& screen, engine::Vector3& mainScreen);

 protected:
  void LateUpdate() override;

 private:
  engine::Routine DealSize();
  engine::Routine DealBubbleHide();

  RoleType roleType_ = RoleType::None;
  bool entered_ = false;
};

}  // namespace game
