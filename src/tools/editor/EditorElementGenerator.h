// The editor's piece factory: makes piece and marker objects from the editor's piece template.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "engine/render/SpriteRef.h"

namespace engine {
class GameObject;
}

namespace game {

class EditorElementGenerator : public engine::Component {
 public:
  // An object with the EditorElement component and its picture child "Img".
  static constexpr std::string_view kElementPrefabPath = "Prefabs/Editor/EditorElement";

  // Set when the factory's object wakes; null without one.
  static EditorElementGenerator* Instance() { return _instance.get(); }

  // A new piece with no parent, at (row, col), drawn by the code's picture. Null when the
  // template is missing (logged by the template registry).
  engine::GameObject* Create(int32_t code, int32_t row, int32_t col);
  void Init() {}

  std::string ElementPrefab{kElementPrefabPath};
  // Spawner pictures by kind, filled on wake for the palette's look.
  std::map<int32_t, std::optional<engine::SpriteRef>> CreaterPictures;

 protected:
  void Awake() override;

 private:
  static inline engine::Handle<EditorElementGenerator> _instance;
};

}  // namespace game
