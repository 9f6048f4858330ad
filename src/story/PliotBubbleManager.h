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

  void SetPosition();
  // A screen point as a position in a parent of that size (its centre at 0, 0).
  static engine::Vector2 CalculatePosition(engine::Vector3 startPosition, engine::Vector2 ScreenSize);

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  bool FindTarget();
};

}  // namespace game
