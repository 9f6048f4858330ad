// The piece factory: makes a piece object from the piece template and sets it up for its code.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/app/SingletonComponent.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/render/SpriteRef.h"

namespace game {

class Board;

// A scene component; the level scene holds one.
class ElementGenerator : public engine::Component, public SingletonComponent<ElementGenerator> {
 public:
  // The piece template: an object with the Element component, a 2D collider and the picture
  // child "Img" with its sprite renderer.
  static constexpr std::string_view kElementPrefabPath = "Prefabs/GameScene/Element";
  // Pieces hang these under themselves: the rope between buttons and the grass joints.
  static constexpr std::string_view kRopePath = "Textures/GameElements/Shengzi";
  static constexpr std::string_view kGrassJointLRPath = "Textures/GameElements/caodizuoyou";
  static constexpr std::string_view kGrassJointUDPath = "Textures/GameElements/caodishangxia";

  // Set when the factory's object wakes; null without one.
  static ElementGenerator* Instance() { return Current(); }

  // The new piece's object under the board's container, or null for code 99 and for codes no
  // layer knows. The caller places it and names it.
  engine::GameObject* Create(Board& board, int flag, int row, int col, bool isAnim = true,
                             bool isUpdateTargetInfo = true);

  // Registers the piece, rope and grass-joint templates where no template is registered yet.
  static void RegisterTemplates();

  std::string ElementPrefab{kElementPrefabPath};
  std::map<int32_t, std::optional<engine::SpriteRef>> ElementPictures;

 protected:
  void Awake() override;
};

}  // namespace game
