// The castle and booster tutorials: which overlay the saved progress or the level calls for,
// shown as the manager's first child and named by its number, and what finishing one records.
#pragma once

#include <string>
#include <string_view>

#include "core/app/SingletonComponent.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"

namespace game {

class TutorialManager : public engine::Component, public SingletonComponent<TutorialManager> {
 public:
  static constexpr std::string_view kPrefabPath = "Prefabs/UI/Tutorials/TutorialManager";
  // The overlays' templates: this path and the tutorial's number, 1 to 7.
  static constexpr std::string_view kTutorialPrefabPath = "Prefabs/UI/Tutorials/Tutorial";

  // Stored when it wakes; null before.
  static TutorialManager* Instance() { return Current(); }
  static std::string TutorialPath(int number);

  // The tutorial object last created.
  engine::Handle<engine::GameObject> currentTutorial;

  // The castle tutorial the record's level and progress call for, if any.
  void ShowTutorial();
  // Records the shown castle tutorial's step and removes it.
  void FinishTutorial();
  // The level-start dialog's booster tutorial on a booster's unlock level.
  void ShowBoosterTutorial();
  // The booster was picked: the start button's tutorial replaces the booster's.
  void ShowEnterGameBtnMask();
  // The level was started from the tutorial: records it and removes it.
  void FinishBoosterTutorial();

  // The tutorial on show (the first child), or null.
  engine::GameObject* ShownTutorial() const;

  // Registers the template: an object "TutorialManager" with the manager.
  static void RegisterPrefab();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ShowTutorialObject(int number);
  // Takes the first child off the manager at once (it goes at the end of the frame), so a
  // tutorial shown in the same frame is the first child.
  void RemoveShownTutorial();
};

}  // namespace game
