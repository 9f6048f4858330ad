// The story bubble over the speaking character's head: kept on the character as the camera
// moves, inside the display and clear of the castle display's corner buttons.
#pragma once

#include <string_view>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "roles/Role.h"

namespace game {

class PliotBubbleManager : public engine::Component {
 public:
  static constexpr std::string_view kPrefabPath = "Prefabs/UI/PlotBubble";
  static constexpr engine::Vector2 kSize{120, 90};
  static constexpr std::string_view kPicture = "Textures/UI/plot_bubble";

  // Registers the bubble's template, which the castle display instantiates per line.
  static void RegisterPrefab();

  engine::Handle<Role> followTarget;
  float roleHeight = 1.45f;

  // Over the speaker's head, inside the display and off its corner buttons, as the idle
  // bubble places itself.
  void SetPosition();

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  bool FindTarget();
};

}  // namespace game
