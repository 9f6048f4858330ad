// The editor's piece factory.
#include "tools/editor/EditorElementGenerator.h"

#include <array>
#include <string>

#include "tools/editor/EditorElement.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Prefabs.h"
#include "engine/system/Resources.h"

namespace game {

namespace {

// By spawner kind 1 to 13; the last kind has no picture of its own.
constexpr std::array<std::string_view, 13> kCreaterPicturePaths = {
    "Editor/build_jewel", "Editor/build_fly",   "Editor/build_rc",    "Editor/build_area",
    "Editor/build_color", "Editor/build_shell", "Editor/build_2fs",   "Editor/build_2frc",
    "Editor/build_2fa",   "Editor/build_2cs",   "Editor/build_3frca", "Editor/build_3rcas",
    "Editor/build_3rcas",
};

}  // namespace

// Kind is the array index plus one: index 0 is stored under key 1 and index 12 under key 13. The
// map is emptied first, so waking again rebuilds it instead of adding to old entries.
void EditorElementGenerator::Awake() {
  _instance = this;
  CreaterPictures.clear();
  for (std::size_t i = 0; i < kCreaterPicturePaths.size(); ++i)
    CreaterPictures[static_cast<int32_t>(i) + 1] =
        engine::Resources::LoadSprite(kCreaterPicturePaths[i]);
}

// Row and column are stored before CreateStandard draws the picture. An instance without the
// EditorElement component is still returned, unplaced and undrawn, so a non-null result alone does
// not prove there is a piece on it.
engine::GameObject* EditorElementGenerator::Create(int32_t code, int32_t row, int32_t col) {
  engine::GameObject* go = engine::Prefabs::Instantiate(ElementPrefab);
  if (go == nullptr) return nullptr;
  if (auto* element = go->GetComponent<EditorElement>()) {
    element->row = row;
    element->col = col;
    element->CreateStandard(code);
  }
  return go;
}

}  // namespace game
