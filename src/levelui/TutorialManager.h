// The castle and booster tutorials; here only the instance that start-up creates from its
// template and places under the start scene's "UI", and the castle's request for a tutorial.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace game {

class TutorialManager : public engine::Component {
 public:
  static constexpr std::string_view kPrefabPath = "Prefabs/UI/Tutorials/TutorialManager";

  // Stored when it wakes; null before.
  static TutorialManager* Instance() { return instance.get(); }

  // The castle tutorial the saved progress is at; the overlays come with the tutorials
  // themselves, until then nothing is shown.
  void ShowTutorial();
  // The booster tutorial of the level-start dialog on a booster's unlock level; nothing is
  // shown until the tutorial overlays exist.
  void ShowBoosterTutorial(int32_t level);
  // Ends the tutorial on show (a castle item's choice was made or cancelled, a task started).
  void FinishTutorial();

  // Registers the template: an object "TutorialManager" with the manager.
  static void RegisterPrefab();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline engine::Handle<TutorialManager> instance;
};

}  // namespace game
