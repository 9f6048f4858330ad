// The tutorial manager's instance and template.
#include "levelui/TutorialManager.h"

#include <string>

#include "core/GlobalVariables.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Prefabs.h"

namespace game {

void TutorialManager::RegisterPrefab() {
  engine::Prefabs::Register(std::string(kPrefabPath), [](engine::Transform& parent) -> engine::GameObject& {
    engine::GameObject& root = engine::GameObject::Create("TutorialManager", &parent);
    root.AddComponent<TutorialManager>();
    return root;
  });
}

void TutorialManager::ShowTutorial() {
  engine::Debug::Log("TutorialManager: no tutorial overlays yet");
}

void TutorialManager::ShowBoosterTutorial(int32_t level) {
  engine::Debug::Log("TutorialManager: no booster tutorial overlay yet (level " + std::to_string(level) + ")");
}

void TutorialManager::FinishTutorial() { GlobalVariables::ShowingTutorial = false; }

void TutorialManager::Awake() { instance = this; }

void TutorialManager::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

}  // namespace game
